#include "base/linux/run_folders.h"

#include <glib.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace runfolders {

namespace {

// The process that made a folder named "PREFIXPID-XXXXXX", or 0 when the
// name is not one of ours.
pid_t OwnerOf(const char* name, const std::string& prefix) {
  if (!g_str_has_prefix(name, prefix.c_str())) return 0;
  const char* digits = name + prefix.size();
  const char* end = digits;
  while (g_ascii_isdigit(*end)) ++end;
  if (end == digits || end - digits > 9 || *end != '-' || std::strlen(end + 1) != 6) return 0;
  return static_cast<pid_t>(std::stol(std::string(digits, end)));
}

}  // namespace

std::string Make(const std::string& parent, const std::string& prefix) {
  std::string pattern = parent + "/" + prefix + std::to_string(getpid()) + "-XXXXXX";
  return g_mkdtemp(pattern.data()) ? pattern : "";
}

void ForEachLeftover(const std::string& parent, const std::string& prefix,
                     const std::function<void(const std::string& folder)>& remove) {
  GDir* dir = g_dir_open(parent.c_str(), 0, nullptr);
  if (!dir) return;
  while (const gchar* name = g_dir_read_name(dir)) {
    pid_t owner = OwnerOf(name, prefix);
    if (owner <= 0 || owner == getpid()) continue;
    // Another user's folder, or one of a process still running, stays.
    std::string folder = parent + "/" + name;
    struct stat info {};
    if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid()) {
      continue;
    }
    if (kill(owner, 0) == 0 || errno != ESRCH) continue;
    remove(folder);
  }
  g_dir_close(dir);
}

}  // namespace runfolders
