/*
 * Completes a movie's path, maps it, and makes a relative result absolute.
 */
#include "player/linux/movie_file.h"

#include <glib.h>

std::optional<std::string> MovieFile(const DriveMap& drives, std::u16string_view currentFolder,
                                     std::u16string_view path) {
  std::u16string full(path);
  const bool drivePath = path.size() >= 2 && path[1] == u':';
  if (!currentFolder.empty() && !drivePath) {
    if (!path.empty() && (path[0] == u'\\' || path[0] == u'/')) {
      full = std::u16string(currentFolder.substr(0, 2)) + full;
    } else {
      // A drive root already ends in a backslash; E:\sub needs one before a.swf.
      full = std::u16string(currentFolder) + (currentFolder.back() == u'\\' ? u"" : u"\\") + full;
    }
  }
  auto local = drives.ToLocalPath(full);
  // An unmapped path stays nullopt, an empty one empty.
  if (local && !local->empty() && local->front() != '/') {
    gchar* here = g_get_current_dir();
    local = std::string(here) + "/" + *local;
    g_free(here);
  }
  return local;
}
