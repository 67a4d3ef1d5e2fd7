// A disc image read in place, without mounting and without root: ISO 9660
// with its Joliet and Rock Ridge names, through libcdio's ISO 9660 library.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "disc/linux/detail/name_case.h"

namespace disc {

class DiscImage {
 public:
  struct Entry {
    std::string name;      // as a program on Windows sees it
    std::string diskName;  // as written in the image, which libcdio looks up by
    bool folder = false;
    std::uint32_t firstBlock = 0;
    std::uint32_t size = 0;  // bytes
  };

  // The image in the file at `path`; nothing when it is no ISO 9660 image
  // that can be read.
  static std::unique_ptr<DiscImage> Open(const std::string& path);
  ~DiscImage();
  DiscImage(const DiscImage&) = delete;
  DiscImage& operator=(const DiscImage&) = delete;

  // Called when a name was found by ignoring case among several names of a
  // folder ("" is the root) that differ only in case, the chosen one first.
  using CaseChoice =
      std::function<void(const std::string& folder, const std::vector<std::string>& alike)>;

  // The entry at a "/"-separated path inside the image ("" is the root).
  // Each name is found as a Windows program finds it on the disc (see
  // NameIndex). Nothing for "." or ".." parts.
  std::optional<Entry> Find(std::string_view innerPath, const CaseChoice& onChoice = {});

  // The whole content of a file entry; nothing when the image ends before
  // it does or cannot be read.
  std::optional<std::string> Read(const Entry& file);

  // Where a file entry's bytes lie in the image file: they are one piece
  // from there. Nothing when the image ends before the file does.
  std::optional<std::uint64_t> OffsetOf(const Entry& file) const;

  // The image file's path, as opened.
  const std::string& Path() const { return m_path; }

  // The entries of a folder, without "." and "..".
  const std::vector<Entry>* List(const std::string& folderPath);

 private:
  struct Handle;
  DiscImage(std::unique_ptr<Handle> handle, std::string path, std::uint64_t imageSize);
  // Whether the image holds all of an extent of `size` bytes.
  bool Holds(std::uint32_t firstBlock, std::uint32_t size) const;
  // The bytes of an extent; nothing when the image ends before it does.
  std::optional<std::string> ReadExtent(std::uint32_t firstBlock, std::uint32_t size);
  // The Joliet names of a folder's entries, in the order of its records.
  std::vector<std::string> JolietNames(std::uint32_t firstBlock, std::uint32_t size);

  std::unique_ptr<Handle> m_handle;
  std::string m_path;
  std::uint64_t m_imageSize;
  // Folders already read, by their path inside the image.
  std::map<std::string, std::vector<Entry>> m_folders;
  // Their names, to look up in, by the same path.
  std::map<std::string, std::unique_ptr<NameIndex>> m_names;
};

}  // namespace disc
