// The files movies may read where they lie: in local folders, or inside the
// disc images the program plays, each of which stands as a folder at its own
// path ("/home/me/course.iso/index.swf").
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "disc/linux/disc_image.h"

namespace flashhost {

// A regular file a movie may read.
struct ServedFile {
  std::string path;            // the local file, or the image's path joined with the inner path
  DiscImage* image = nullptr;  // set when the file lies inside an image
  DiscImage::Entry entry;      // the file inside `image`
};

class DiscFiles {
 public:
  // Opens the image at `path` and lets it stand as a folder at its real path,
  // which it returns; nothing when the file is no image that can be read.
  std::optional<std::string> AddImage(const std::string& path);

  // The image a local path lies in (the image's own path included), with the
  // path inside it; a null image when it lies in none.
  std::pair<DiscImage*, std::string> ImageOf(std::string_view path) const;

  // Whether a file or folder is at a local path, inside an image too.
  bool Exists(const std::string& path) const;

  // The regular file that `relative` (a decoded URI path) names below `root`,
  // a folder or an image. Nothing when it would leave the root (through
  // "..", an absolute part or a symbolic link) or names no regular file.
  std::optional<ServedFile> ResolveInside(const std::string& root, std::string_view relative) const;

 private:
  std::map<std::string, std::unique_ptr<DiscImage>> m_images;  // by real path
};

}  // namespace flashhost
