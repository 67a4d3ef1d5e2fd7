// The files movies may read where they lie: in local folders, or inside the
// disc images the program plays, each of which stands as a folder at its own
// path ("/home/me/course.iso/index.swf"). On a disc, a folder disc or an
// image, names are found as a Windows program finds them: ignoring case.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/linux/call_log.h"
#include "disc/linux/detail/name_case.h"
#include "disc/linux/disc_image.h"

namespace disc {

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

  // Makes the folder at `path` a disc: below it, names are found as on an
  // image. Returns its real path; nothing when it is no folder.
  std::optional<std::string> AddFolder(const std::string& path);

  // Where a name is found among several that differ only in case, the call
  // log says which one is read, once for each.
  void SetLog(calllog::Sink* log) { m_log = log; }

  // The image a local path lies in (the image's own path included), with the
  // path inside it; a null image when it lies in none.
  std::pair<DiscImage*, std::string> ImageOf(std::string_view path) const;

  // Whether a file or folder is at a local path, inside an image too.
  bool Exists(const std::string& path) const;

  // A local path on a folder disc with each name as the disc writes it;
  // other paths, and paths to nothing, as they are.
  std::string OnDisc(const std::string& path) const;

  // The regular file that `relative` (a decoded URI path) names below `root`,
  // a folder or an image. Nothing when it would leave the root (through
  // "..", an absolute part or a symbolic link) or names no regular file.
  std::optional<ServedFile> ResolveInside(const std::string& root, std::string_view relative) const;

 private:
  // A folder's entries, read once: a disc does not change while it plays.
  struct Listing {
    Listing(std::vector<std::string> names, std::vector<unsigned char> entryKinds)
        : index(std::move(names)), kinds(std::move(entryKinds)) {}
    NameIndex index;
    std::vector<unsigned char> kinds;  // dirent's d_type, in the same order
  };

  // The folder disc a local path lies on (the disc's own folder included),
  // with the path below it; nothing when it lies on none.
  std::optional<std::pair<std::string, std::string>> FolderDiscOf(std::string_view path) const;
  // `relative` below `root` (inside a folder disc) with each name as the
  // disc writes it; nothing when a part is missing, is "..", or a symbolic
  // link on the way leads out of `root`.
  std::optional<std::string> FindNames(const std::string& root, std::string_view relative) const;
  const Listing* ListingOf(const std::string& folder) const;
  // Says in the log, once, which of several names differing only in case is read.
  void ReportChoice(const std::string& folder, const std::vector<std::string>& alike) const;
  // The same for the folders inside an image.
  DiscImage::CaseChoice ReportChoiceIn(const DiscImage& image) const;

  std::map<std::string, std::unique_ptr<DiscImage>> m_images;  // by real path
  std::vector<std::string> m_folders;  // folder discs, by real path and as given
  // A download's target is looked up on its own thread.
  mutable std::recursive_mutex m_mutex;
  mutable std::map<std::string, std::unique_ptr<Listing>> m_listings;  // by folder path
  mutable calllog::ToldOnce m_told;                                    // by folder and folded name
  calllog::Sink* m_log = nullptr;
};

}  // namespace disc
