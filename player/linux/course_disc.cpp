/*
 * Finds out what a path names and opens it as a course disc. OpenCourseDisc sorts by file type
 * first, then by the movie extension, and takes what is left as a disc image. A folder or image is
 * added to `discs` before HoldsCourse runs, because that check looks the two movies up through it.
 * A result without a folder carries the problem text instead.
 */
#include "player/linux/course_disc.h"

#include <glib.h>
#include <sys/stat.h>

#include <algorithm>

#include "base/linux/translation.h"
#include "base/text.h"
#include "disc/linux/path_rules.h"
#include "player/drive_scan.h"

namespace {

constexpr char kMovieExtension[] = ".swf";

bool HoldsCourse(const std::string& folder, const disc::DiscFiles& discs) {
  for (std::u16string_view name : {kIndexFile, kBookFile}) {
    if (!discs.Exists(folder + "/" + text::Utf16ToUtf8(name))) return false;
  }
  return true;
}

// The nearest folder from `folder` up that is a course disc. Each is looked
// at as a disc of its own, in any case, without making it one of `discs`:
// only the one found is.
std::optional<std::string> CourseAbove(std::string folder) {
  // The movie's own folder counts as step 0, so up to nine folders are looked at; "/" itself is
  // not tried.
  for (int up = 0; up <= kCourseFoldersAboveMovie && folder.size() > 1; ++up) {
    disc::DiscFiles alone;
    if (alone.AddFolder(folder) && HoldsCourse(folder, alone)) return folder;
    // The path needs a slash, or erase would throw. "/srv/disc" becomes "/srv", then the empty
    // string, which ends the walk.
    folder.erase(folder.rfind('/'));
    if (folder.empty()) break;
  }
  return std::nullopt;
}

// Whether `name` is a Flash movie's, by its extension in any case.
bool IsMovieName(const std::string& name) {
  const std::size_t length = sizeof(kMovieExtension) - 1;
  // The strict comparison keeps the subtraction in range and turns down a text that is only
  // ".swf".
  return name.size() > length &&
         g_ascii_strcasecmp(name.c_str() + name.size() - length, kMovieExtension) == 0;
}

CourseDisc OpenMovie(const std::string& path, disc::DiscFiles& discs) {
  auto real = disc::RealPath(path);
  if (!real) {
    return {std::nullopt, std::nullopt,
            Formatted(Translated("%s: the movie cannot be read"), path.c_str())};
  }
  // For "/a.swf" the last slash is at 0; the minimum of 1 keeps "/" as the folder instead of an
  // empty string.
  const std::string own = real->substr(0, std::max<std::size_t>(real->rfind('/'), 1));
  const std::string folder = CourseAbove(own).value_or(own);
  discs.AddFolder(folder);
  // The slash after the folder is skipped too, but "/" already ends in it, hence 1 there.
  return {folder, real->substr(folder == "/" ? 1 : folder.size() + 1), ""};
}

}  // namespace

CourseDisc OpenCourseDisc(const std::string& path, disc::DiscFiles& discs) {
  const std::string index = text::Utf16ToUtf8(kIndexFile);
  const std::string book = text::Utf16ToUtf8(kBookFile);
  const auto told = [&path](const char* problem) { return Formatted(problem, path.c_str()); };
  const auto noCourse = [&] {
    return Formatted(Translated("%s is not a course disc: it holds no %s and %s in its top folder"),
                     path.c_str(), index.c_str(), book.c_str());
  };
  struct stat info {};
  // stat follows symbolic links, so a link to a folder or an image works like its target.
  if (stat(path.c_str(), &info) != 0)
    return {std::nullopt, std::nullopt, told(Translated("%s: there is no such file or folder"))};
  if (S_ISDIR(info.st_mode)) {
    auto real = disc::RealPath(path);
    if (!real)
      return {std::nullopt, std::nullopt, told(Translated("%s: the folder cannot be read"))};
    // Its top files, as all its files, in any case ("INDEX.SWF").
    discs.AddFolder(*real);
    if (!HoldsCourse(*real, discs)) return {std::nullopt, std::nullopt, noCourse()};
    return {*real, std::nullopt, ""};
  }
  if (!S_ISREG(info.st_mode)) {
    return {std::nullopt, std::nullopt,
            told(Translated("%s is neither a disc image nor a folder"))};
  }
  // The extension decides before the content is looked at, so a .swf file is not tried as an
  // image.
  if (IsMovieName(path)) return OpenMovie(path, discs);
  auto image = discs.AddImage(path);
  if (!image) {
    return {std::nullopt, std::nullopt,
            told(Translated("%s is not a disc image that can be read (an ISO 9660 .iso file)"))};
  }
  if (!HoldsCourse(*image, discs)) return {std::nullopt, std::nullopt, noCourse()};
  return {*image, std::nullopt, ""};
}
