#include "disc/linux/disc_files.h"

#include <sys/stat.h>

#include "disc/linux/path_rules.h"

namespace flashhost {

std::optional<std::string> DiscFiles::AddImage(const std::string& path) {
  auto real = RealPath(path);
  if (!real) return std::nullopt;
  if (m_images.count(*real)) return real;
  auto image = DiscImage::Open(*real);
  if (!image) return std::nullopt;
  m_images.emplace(*real, std::move(image));
  return real;
}

std::pair<DiscImage*, std::string> DiscFiles::ImageOf(std::string_view path) const {
  for (const auto& [imagePath, image] : m_images) {
    if (path.substr(0, imagePath.size()) != imagePath) continue;
    std::string_view rest = path.substr(imagePath.size());
    if (rest.empty() || rest.front() == '/') return {image.get(), std::string(rest)};
  }
  return {nullptr, std::string()};
}

bool DiscFiles::Exists(const std::string& path) const {
  auto [image, inner] = ImageOf(path);
  if (image) return StaysBelow(inner) && image->Find(inner).has_value();
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

std::optional<ServedFile> DiscFiles::ResolveInside(const std::string& root,
                                                   std::string_view relative) const {
  auto [image, innerRoot] = ImageOf(root);
  if (!image) {
    auto local = flashhost::ResolveInside(root, relative);
    if (!local) return std::nullopt;
    return ServedFile{*local, nullptr, {}};
  }
  if (!StaysBelow(relative)) return std::nullopt;
  std::string inner = innerRoot + "/" + std::string(relative);
  auto entry = image->Find(inner);
  if (!entry || entry->folder) return std::nullopt;
  return ServedFile{root + "/" + std::string(relative), image, *entry};
}

}  // namespace flashhost
