/*
 * Finds files by path in three kinds of place: inside an opened image, on a folder registered as a
 * disc, or elsewhere on the local file system. ImageOf and FolderDiscOf tell which by the path's
 * beginning. Paths in an image go to DiscImage::Find; others are tried as written, and only if
 * that fails, on a folder disc, matched part by part by FindNames against listings that are read
 * once and kept. AddImage and AddFolder take no lock, so they must not run while another thread
 * looks something up.
 */
#include "disc/linux/disc_files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "disc/linux/path_rules.h"

namespace disc {

namespace {

std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

std::optional<std::string> DiscFiles::AddImage(const std::string& path) {
  auto real = RealPath(path);
  if (!real) return std::nullopt;
  // An image reached again by another path, such as a symbolic link, has the same real path and is
  // not opened twice.
  if (m_images.count(*real)) return real;
  auto image = DiscImage::Open(*real);
  if (!image) return std::nullopt;
  m_images.emplace(*real, std::move(image));
  return real;
}

std::optional<std::string> DiscFiles::AddFolder(const std::string& path) {
  auto real = RealPath(path);
  struct stat info {};
  if (!real || stat(real->c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return std::nullopt;
  // The drive map may name the folder by another path than its real one.
  for (std::string folder : {*real, WithoutTrailingSlashes(path)}) {
    if (std::find(m_folders.begin(), m_folders.end(), folder) == m_folders.end())
      m_folders.push_back(std::move(folder));
  }
  return real;
}

std::pair<DiscImage*, std::string> DiscFiles::ImageOf(std::string_view path) const {
  for (const auto& [imagePath, image] : m_images) {
    // The inner path keeps its leading slash: "/d/a.iso/x.swf" in "/d/a.iso" gives "/x.swf", and
    // the image's own path gives an empty string.
    if (path == imagePath || IsBelow(path, imagePath))
      return {image.get(), std::string(path.substr(imagePath.size()))};
  }
  return {nullptr, std::string()};
}

std::optional<std::pair<std::string, std::string>> DiscFiles::FolderDiscOf(
    std::string_view path) const {
  for (const std::string& folder : m_folders) {
    if (path == folder) return std::pair{folder, std::string()};
    if (IsBelow(path, folder)) {
      // The slash after the folder is dropped too: "/cd/a/b" on "/cd" skips 3 + 1 characters and
      // gives "a/b". The root "/" is itself that slash, so only 1 is skipped.
      return std::pair{folder, std::string(path.substr(folder == "/" ? 1 : folder.size() + 1))};
    }
  }
  return std::nullopt;
}

const DiscFiles::Listing* DiscFiles::ListingOf(const std::string& folder) const {
  auto cached = m_listings.find(folder);
  // The caller must hold m_mutex. The pointer stays good after the lock is released, as listings
  // are never removed or replaced.
  if (cached != m_listings.end()) return cached->second.get();
  std::unique_ptr<Listing> listing;
  if (DIR* dir = opendir(folder.c_str())) {
    std::vector<std::string> names;
    std::vector<unsigned char> kinds;
    while (const dirent* entry = readdir(dir)) {
      std::string_view name = entry->d_name;
      if (name == "." || name == "..") continue;
      names.emplace_back(name);
      kinds.push_back(entry->d_type);
    }
    closedir(dir);
    listing = std::make_unique<Listing>(std::move(names), std::move(kinds));
  }
  // A name that is no folder is kept too, as nothing to list.
  return m_listings.emplace(folder, std::move(listing)).first->second.get();
}

void DiscFiles::ReportChoice(const std::string& folder,
                             const std::vector<std::string>& alike) const {
  if (!m_log || !m_log->IsEnabled()) return;
  // FindNames calls this with the mutex already held, lookups in an image without it, which is why
  // the mutex is recursive.
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (!m_told.FirstTime(folder + "/" + FoldCase(alike.front()))) return;
  std::string names;
  for (const std::string& name : alike) names += (names.empty() ? "\"" : ", \"") + name + "\"";
  m_log->Write("names", folder + ": " + names + " differ only in case; \"" + alike.front() +
                            "\" is read for each");
}

std::optional<std::string> DiscFiles::FindNames(const std::string& root,
                                                std::string_view relative) const {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  std::string folder = root;
  std::string found;
  std::optional<std::string> realRoot;
  std::size_t start = 0;
  while (start <= relative.size()) {
    std::size_t end = relative.find('/', start);
    if (end == std::string_view::npos) end = relative.size();
    std::string_view part = relative.substr(start, end - start);
    // For "a/b", of size 3, start is 2 after "a" and 4 after "b". Past the size, it ends the loop
    // and tells the check below that no part follows.
    start = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") return std::nullopt;
    const Listing* listing = ListingOf(folder);
    if (!listing) return std::nullopt;
    auto match = listing->index.Find(part);
    if (!match) return std::nullopt;
    if (!match->alike.empty()) ReportChoice(folder, match->alike);
    const std::string& name = listing->index.Name(match->index);
    std::string next = folder == "/" ? "/" + name : folder + "/" + name;
    const unsigned char kind = listing->kinds[match->index];
    // This covers DT_UNKNOWN as well as links, since some file systems do not report an entry's
    // kind. The last part is not checked, as nothing is listed below it here.
    if (start <= relative.size() && kind != DT_DIR && kind != DT_REG) {
      // A folder reached through a symbolic link is listed only when the
      // link stays on the disc.
      if (!realRoot) realRoot = RealPath(root);
      auto real = RealPath(next);
      if (!realRoot || !real || (*real != *realRoot && !IsBelow(*real, *realRoot)))
        return std::nullopt;
    }
    folder = std::move(next);
    found += (found.empty() ? "" : "/") + name;
  }
  return found;
}

DiscImage::CaseChoice DiscFiles::ReportChoiceIn(const DiscImage& image) const {
  // The function refers to the image and must not outlive it. An empty folder means the image's
  // root, which is reported by the image's path alone.
  return [this, &image](const std::string& folder, const std::vector<std::string>& alike) {
    ReportChoice(image.Path() + (folder.empty() ? "" : "/" + folder), alike);
  };
}

bool DiscFiles::Exists(const std::string& path) const {
  auto [image, inner] = ImageOf(path);
  if (image) return StaysBelow(inner) && image->Find(inner, ReportChoiceIn(*image)).has_value();
  struct stat info {};
  // lstat does not follow links, so a symbolic link that leads nowhere still exists here.
  if (lstat(path.c_str(), &info) == 0) return true;
  auto disc = FolderDiscOf(path);
  return disc && StaysBelow(disc->second) && FindNames(disc->first, disc->second).has_value();
}

std::string DiscFiles::OnDisc(const std::string& path) const {
  struct stat info {};
  if (lstat(path.c_str(), &info) == 0) return path;
  auto disc = FolderDiscOf(path);
  if (!disc || !StaysBelow(disc->second)) return path;
  auto names = FindNames(disc->first, disc->second);
  if (!names) return path;
  if (names->empty()) return disc->first;
  return (disc->first == "/" ? "" : disc->first) + "/" + *names;
}

std::optional<ServedFile> DiscFiles::ResolveInside(const std::string& root,
                                                   std::string_view relative) const {
  auto [image, innerRoot] = ImageOf(root);
  if (!image) {
    auto local = disc::ResolveInside(root, relative);
    if (!local && FolderDiscOf(root) && StaysBelow(relative)) {
      // The names found go through disc::ResolveInside again, so a corrected spelling has to pass
      // the same checks as one given exactly.
      if (auto names = FindNames(root, relative)) local = disc::ResolveInside(root, *names);
    }
    if (!local) return std::nullopt;
    return ServedFile{*local, nullptr, {}};
  }
  if (!StaysBelow(relative)) return std::nullopt;
  std::string inner = innerRoot + "/" + std::string(relative);
  auto entry = image->Find(inner, ReportChoiceIn(*image));
  if (!entry || entry->folder) return std::nullopt;
  // The path keeps the spelling asked for; the entry is what locates the content inside the image.
  return ServedFile{root + "/" + std::string(relative), image, *entry};
}

}  // namespace disc
