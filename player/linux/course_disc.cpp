#include "player/linux/course_disc.h"

#include <sys/stat.h>

#include "base/linux/translation.h"
#include "base/text.h"
#include "disc/linux/path_rules.h"
#include "player/drive_scan.h"

namespace {

bool HoldsCourse(const std::string& folder, const disc::DiscFiles& discs) {
  for (std::u16string_view name : {kIndexFile, kBookFile}) {
    if (!discs.Exists(folder + "/" + text::Utf16ToUtf8(name))) return false;
  }
  return true;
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
  if (stat(path.c_str(), &info) != 0)
    return {std::nullopt, told(Translated("%s: there is no such file or folder"))};
  if (S_ISDIR(info.st_mode)) {
    auto real = disc::RealPath(path);
    if (!real) return {std::nullopt, told(Translated("%s: the folder cannot be read"))};
    // Its top files, as all its files, in any case ("INDEX.SWF").
    discs.AddFolder(*real);
    if (!HoldsCourse(*real, discs)) return {std::nullopt, noCourse()};
    return {*real, ""};
  }
  if (!S_ISREG(info.st_mode)) {
    return {std::nullopt, told(Translated("%s is neither a disc image nor a folder"))};
  }
  auto image = discs.AddImage(path);
  if (!image) {
    return {std::nullopt,
            told(Translated("%s is not a disc image that can be read (an ISO 9660 .iso file)"))};
  }
  if (!HoldsCourse(*image, discs)) return {std::nullopt, noCourse()};
  return {*image, ""};
}
