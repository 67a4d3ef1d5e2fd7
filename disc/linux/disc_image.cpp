#include "disc/linux/disc_image.h"

#include <cdio/iso9660.h>
#include <cdio/logging.h>
#include <sys/stat.h>

#include <algorithm>

#include "base/text.h"

namespace disc {

namespace {

// An entry of a folder read by libcdio, named as a Windows program sees it:
// the Rock Ridge or Joliet name as it stands, a plain ISO 9660 name in lower
// case; either without its ";1" version.
std::optional<DiscImage::Entry> ToEntry(const iso9660_stat_t& stat, std::uint8_t jolietLevel) {
  std::string diskName = stat.filename;
  if (diskName.empty() || diskName == "." || diskName == "..") return std::nullopt;
  // A symbolic link leads wherever its maker chose: not followed.
  if (stat.rr.b3_rock == yep && stat.rr.psz_symlink) return std::nullopt;
  DiscImage::Entry entry;
  entry.diskName = diskName;
  entry.folder = stat.type == iso9660_stat_s::_STAT_DIR;
  entry.firstBlock = stat.lsn;
  entry.size = stat.size;
  if (stat.rr.b3_rock == yep) {
    entry.name = diskName;
  } else {
    std::string translated(diskName.size() + 1, '\0');
    int length = iso9660_name_translate_ext(diskName.c_str(), translated.data(), jolietLevel);
    translated.resize(static_cast<std::size_t>(std::max(length, 0)));
    entry.name = translated.empty() ? diskName : translated;
  }
  if (entry.name == "." || entry.name == "..") return std::nullopt;
  return entry;
}

}  // namespace

struct DiscImage::Handle {
  explicit Handle(iso9660_t* image) : iso(image) {}
  ~Handle() { iso9660_close(iso); }
  iso9660_t* iso;
};

DiscImage::DiscImage(std::unique_ptr<Handle> handle, std::string path, std::uint64_t imageSize)
    : m_handle(std::move(handle)), m_path(std::move(path)), m_imageSize(imageSize) {}

DiscImage::~DiscImage() = default;

std::unique_ptr<DiscImage> DiscImage::Open(const std::string& path) {
  // libcdio writes what it finds amiss in an image to standard error; a
  // damaged image is told of by what Open and Read answer.
  static const bool quiet = [] {
    cdio_log_set_handler([](cdio_log_level_t, const char*) {});
    return true;
  }();
  (void)quiet;
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
  iso9660_t* iso = iso9660_open_ext(path.c_str(), ISO_EXTENSION_ALL);
  if (!iso) return nullptr;
  std::unique_ptr<DiscImage> image(
      new DiscImage(std::make_unique<Handle>(iso), path, static_cast<std::uint64_t>(info.st_size)));
  // An image whose root cannot be read is no image to play.
  if (!image->List("")) return nullptr;
  return image;
}

const std::vector<DiscImage::Entry>* DiscImage::List(const std::string& folderPath) {
  auto cached = m_folders.find(folderPath);
  if (cached != m_folders.end()) return &cached->second;
  const std::string path = "/" + folderPath;
  CdioISO9660FileList_t* list = iso9660_ifs_readdir(m_handle->iso, path.c_str());
  if (!list) return nullptr;
  const std::uint8_t jolietLevel = iso9660_ifs_get_joliet_level(m_handle->iso);
  std::vector<Entry> entries;
  CdioListNode_t* node;
  _CDIO_LIST_FOREACH(node, list) {
    auto* stat = static_cast<iso9660_stat_t*>(_cdio_list_node_data(node));
    if (!stat) continue;
    if (auto entry = ToEntry(*stat, jolietLevel)) entries.push_back(std::move(*entry));
  }
  iso9660_filelist_free(list);
  if (jolietLevel > 0) {
    // libcdio 2.1's short Joliet names: see JolietNames.
    if (iso9660_stat_t* folder = iso9660_ifs_stat(m_handle->iso, path.c_str())) {
      std::vector<std::string> names = JolietNames(folder->lsn, folder->size);
      iso9660_stat_free(folder);
      if (names.size() == entries.size()) {
        for (std::size_t i = 0; i < names.size(); ++i) {
          if (names[i].compare(0, entries[i].name.size(), entries[i].name) == 0)
            entries[i].name = names[i];
        }
      }
    }
  }
  return &m_folders.emplace(folderPath, std::move(entries)).first->second;
}

// libcdio 2.1 (Debian 12's libiso9660-11), the one workaround for it: it
// cuts a Joliet name to the length of its UCS-2 form, which leaves a Chinese
// name a third short in UTF-8, so the names are read from the folder's
// records here, in the same order. Before removing: with a libcdio that
// returns such names whole, the Chinese names (课程/第一课.swf) of
// DiscImageTest.FindsFilesByTheirNamesInEveryNamingScheme pass without it.
std::vector<std::string> DiscImage::JolietNames(std::uint32_t firstBlock, std::uint32_t size) {
  std::vector<std::string> names;
  const std::optional<std::string> records = ReadExtent(firstBlock, size);
  if (!records) return names;
  // A directory record: its length at 0, the name's length at 32, the name
  // (UCS-2, big-endian) from 33. A record never crosses a block; a length of
  // 0 pads to the next one.
  constexpr std::size_t kNameLengthAt = 32;
  std::size_t at = 0;
  while (at + kNameLengthAt < size) {
    const auto length = static_cast<unsigned char>((*records)[at]);
    if (length == 0) {
      at = (at / ISO_BLOCKSIZE + 1) * ISO_BLOCKSIZE;
      continue;
    }
    const auto nameLength = static_cast<unsigned char>((*records)[at + kNameLengthAt]);
    if (length <= kNameLengthAt || kNameLengthAt + 1 + nameLength > length || at + length > size)
      break;
    const char* name = records->data() + at + kNameLengthAt + 1;
    at += length;
    // "." and ".." are one byte, 0 and 1.
    if (nameLength == 1 && (name[0] == 0 || name[0] == 1)) continue;
    std::u16string wide;
    for (std::size_t i = 0; i + 1 < nameLength; i += 2) {
      wide += static_cast<char16_t>(static_cast<unsigned char>(name[i]) << 8 |
                                    static_cast<unsigned char>(name[i + 1]));
    }
    // Without the version, as Windows shows it.
    std::size_t version = wide.rfind(u';');
    if (version != std::u16string::npos) wide.resize(version);
    if (!wide.empty() && wide.back() == u'.') wide.pop_back();
    names.push_back(text::Utf16ToUtf8(wide));
  }
  return names;
}

std::optional<DiscImage::Entry> DiscImage::Find(std::string_view innerPath,
                                                const CaseChoice& onChoice) {
  Entry current;
  current.folder = true;
  std::string diskPath;   // the folder's path in the image's own names
  std::string shownPath;  // the same in the names a Windows program sees
  std::size_t start = 0;
  while (start < innerPath.size()) {
    std::size_t end = innerPath.find('/', start);
    if (end == std::string_view::npos) end = innerPath.size();
    std::string_view part = innerPath.substr(start, end - start);
    start = end + 1;
    if (part.empty()) continue;
    if (part == "." || part == ".." || !current.folder) return std::nullopt;
    const std::vector<Entry>* entries = List(diskPath);
    if (!entries) return std::nullopt;
    std::unique_ptr<NameIndex>& names = m_names[diskPath];
    if (!names) {
      std::vector<std::string> shown;
      shown.reserve(entries->size());
      for (const Entry& entry : *entries) shown.push_back(entry.name);
      names = std::make_unique<NameIndex>(std::move(shown));
    }
    auto match = names->Find(part);
    if (!match) return std::nullopt;
    if (!match->alike.empty() && onChoice) onChoice(shownPath, match->alike);
    current = (*entries)[match->index];
    diskPath += (diskPath.empty() ? "" : "/") + current.diskName;
    shownPath += (shownPath.empty() ? "" : "/") + current.name;
  }
  return current;
}

bool DiscImage::Holds(std::uint32_t firstBlock, std::uint32_t size) const {
  // A damaged image may claim any extent: only what the image holds counts.
  const std::uint64_t offset = std::uint64_t{firstBlock} * ISO_BLOCKSIZE;
  return offset <= m_imageSize && size <= m_imageSize - offset;
}

std::optional<std::string> DiscImage::ReadExtent(std::uint32_t firstBlock, std::uint32_t size) {
  if (!Holds(firstBlock, size)) return std::nullopt;
  if (size == 0) return std::string();
  const long blocks = static_cast<long>((size + ISO_BLOCKSIZE - 1) / ISO_BLOCKSIZE);
  std::string content(static_cast<std::size_t>(blocks) * ISO_BLOCKSIZE, '\0');
  long read = iso9660_iso_seek_read(m_handle->iso, content.data(), firstBlock, blocks);
  if (read < static_cast<long>(size)) return std::nullopt;
  content.resize(size);
  return content;
}

std::optional<std::uint64_t> DiscImage::OffsetOf(const Entry& file) const {
  if (file.folder || !Holds(file.firstBlock, file.size)) return std::nullopt;
  return std::uint64_t{file.firstBlock} * ISO_BLOCKSIZE;
}

std::optional<std::string> DiscImage::Read(const Entry& file) {
  if (file.folder) return std::nullopt;
  return ReadExtent(file.firstBlock, file.size);
}

}  // namespace disc
