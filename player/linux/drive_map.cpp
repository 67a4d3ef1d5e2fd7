/*
 * Builds a table of drive letters from the mount table or from a setting, and converts paths both
 * ways through it. FromSystem picks the source; the lookups and conversions then read m_drives.
 * The download folder is kept beside that table, so an unmapped D: works in ToLocalPath but is
 * absent from PresentDrives, Find and ToWindowsPath. Whatever changes m_drives must leave it in
 * letter order, which CdRomDrives passes on to its callers.
 */
#include "player/linux/drive_map.h"

#include <glib.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "base/text.h"
#include "disc/linux/path_rules.h"

namespace {

constexpr char kRootDrive = 'C';
constexpr char kDownloadDrive = 'D';
constexpr char kFirstDiscDrive = 'E';

// Empty parts are kept: "a;;b" gives "a", "" and "b", and an empty text gives one empty part. The
// parts are views into `text`, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// Mount points in mountinfo escape blanks, tabs, newlines and backslashes as
// three octal digits.
std::string Unescape(std::string_view field) {
  auto octal = [](char c) { return c >= '0' && c <= '7'; };
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    // A backslash without three octal digits after it is kept as it stands.
    if (field[i] == '\\' && i + 3 < field.size() && octal(field[i + 1]) && octal(field[i + 2]) &&
        octal(field[i + 3])) {
      // "\040" gives 0 * 64 + 4 * 8 + 0 = 32, a blank.
      out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                               (field[i + 3] - '0'));
      i += 3;
    } else {
      out += field[i];
    }
  }
  return out;
}

std::optional<DriveType> ParseType(std::string_view name) {
  if (name == "cdrom") return DriveType::kCdRom;
  if (name == "fixed") return DriveType::kFixed;
  if (name == "removable") return DriveType::kRemovable;
  if (name == "network") return DriveType::kNetwork;
  return std::nullopt;
}

// The 0 for anything but an ASCII letter serves the callers as "no drive letter".
char Upper(char16_t c) {
  if (c >= u'a' && c <= u'z') return static_cast<char>(c - u'a' + u'A');
  if (c >= u'A' && c <= u'Z') return static_cast<char>(c);
  return 0;
}

}  // namespace

std::string UserDownloadFolder() {
  if (const gchar* folder = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD)) return folder;
  return std::string(g_get_home_dir()) + "/Downloads";
}

DriveMap DriveMap::FromMountInfo(std::string_view mountInfo, std::string downloadFolder) {
  DriveMap map;
  map.m_downloadFolder = std::move(downloadFolder);
  map.m_drives.push_back({kRootDrive, DriveType::kFixed, "/"});
  std::vector<std::string> discs;
  for (std::string_view line : Split(mountInfo, '\n')) {
    std::vector<std::string_view> fields = Split(line, ' ');
    // ID PARENT MAJOR:MINOR ROOT MOUNTPOINT OPTIONS [OPTIONAL...] - FSTYPE SOURCE ...
    auto dash = std::find(fields.begin(), fields.end(), "-");
    // The number of optional fields varies, so the type is found from the lone dash rather than by
    // position. Lines without one, such as the empty part after the last newline, are skipped.
    if (fields.size() < 5 || dash == fields.end() || dash + 1 == fields.end()) continue;
    std::string_view type = *(dash + 1);
    if (type == "iso9660" || type == "udf") discs.push_back(Unescape(fields[4]));
  }
  std::sort(discs.begin(), discs.end());
  // A mount point can be listed more than once; unique drops only neighbours, so the sort must
  // come first.
  discs.erase(std::unique(discs.begin(), discs.end()), discs.end());
  char letter = kFirstDiscDrive;
  for (auto& folder : discs) {
    // E to Z gives 22 letters; further discs get none.
    if (letter > 'Z') break;
    map.m_drives.push_back({letter++, DriveType::kCdRom, std::move(folder)});
  }
  return map;
}

std::optional<DriveMap> DriveMap::FromSetting(std::string_view setting,
                                              std::string downloadFolder) {
  DriveMap map;
  map.m_downloadFolder = std::move(downloadFolder);
  for (std::string_view entry : Split(setting, ';')) {
    // Skipping empty entries allows a trailing ";" and makes the empty setting a valid map without
    // drives, which FromSystem relies on when it calls value().
    if (entry.empty()) continue;
    // LETTER=TYPE:FOLDER
    std::size_t colon = entry.find(':');
    if (entry.size() < 3 || entry[1] != '=' || colon == std::string_view::npos) {
      return std::nullopt;
    }
    char letter = Upper(static_cast<unsigned char>(entry[0]));
    // In "E=cdrom:/srv/disc" the colon is at 7, so the type is the 5 characters from 2 on. Only
    // the first colon separates; later ones belong to the folder.
    auto type = ParseType(entry.substr(2, colon - 2));
    std::string_view folder = entry.substr(colon + 1);
    // One bad entry or a letter given twice turns down the whole setting.
    if (!letter || !type || folder.empty() || map.Find(letter)) return std::nullopt;
    map.m_drives.push_back({letter, *type, std::string(folder)});
  }
  std::sort(map.m_drives.begin(), map.m_drives.end(),
            [](const MappedDrive& a, const MappedDrive& b) { return a.letter < b.letter; });
  return map;
}

DriveMap DriveMap::FromSystem() {
  std::string downloads = UserDownloadFolder();
  if (const char* setting = std::getenv(kDriveMapVariable)) {
    // A malformed setting maps nothing rather than guessing.
    return FromSetting(setting, downloads).value_or(FromSetting("", downloads).value());
  }
  std::ifstream file("/proc/self/mountinfo");
  std::stringstream text;
  text << file.rdbuf();
  // If the mount table cannot be read the text is empty, and the map holds C: alone.
  return FromMountInfo(text.str(), downloads);
}

std::uint32_t DriveMap::PresentDrives() const {
  std::uint32_t mask = 0;
  // C and E set bits 2 and 4, giving 4 + 16 = 20.
  for (const auto& drive : m_drives) mask |= 1u << (drive.letter - 'A');
  return mask;
}

// The pointer leads into m_drives and holds only until the table changes. A character that is no
// letter becomes 0, which no entry carries, so it finds nothing.
const MappedDrive* DriveMap::Find(char16_t letter) const {
  char upper = Upper(letter);
  for (const auto& drive : m_drives) {
    if (drive.letter == upper) return &drive;
  }
  return nullptr;
}

std::optional<std::string> DriveMap::ToLocalPath(std::u16string_view path) const {
  std::string local = text::Utf16ToUtf8(path);
  std::replace(local.begin(), local.end(), '\\', '/');
  if (path.size() < 2 || path[1] != u':' || !Upper(path[0])) return local;

  std::string folder;
  // The table is asked first, so a mapped D: wins over the download folder.
  if (const MappedDrive* drive = Find(path[0])) {
    folder = drive->folder;
  } else if (Upper(path[0]) == kDownloadDrive && !m_downloadFolder.empty()) {
    folder = m_downloadFolder;
  } else {
    return std::nullopt;
  }
  // Inside the drive, ".." climbs no higher than its root.
  std::string out = folder;
  // The letter and the colon are ASCII, one byte each in UTF-8, so dropping two bytes removes
  // exactly the drive.
  for (const std::string& part : disc::NamesBelowDrive(std::string_view(local).substr(2))) {
    if (out.empty() || out.back() != '/') out += '/';
    out += part;
  }
  return out;
}

std::optional<std::u16string> DriveMap::ToWindowsPath(std::string_view localPath) const {
  if (localPath.empty() || localPath.front() != '/') return std::nullopt;
  // The drive whose folder holds the path and is the deepest, and what of
  // the path lies below that folder.
  const MappedDrive* best = nullptr;
  std::string_view bestRoot;
  for (const auto& drive : m_drives) {
    std::string_view root = drive.folder;
    while (root.size() > 1 && root.back() == '/') root.remove_suffix(1);
    // IsBelow leaves the folder itself out: it is the drive's root.
    const bool holds = localPath == root || disc::IsBelow(localPath, root);
    // For "/media/disc/index.swf", a drive at "/media/disc" (11 characters) beats one at "/". Of
    // two drives with the same folder the earlier letter stays.
    if (holds && (!best || root.size() > bestRoot.size())) {
      best = &drive;
      bestRoot = root;
    }
  }
  if (!best) return std::nullopt;
  std::string_view rest = bestRoot == "/" ? localPath : localPath.substr(bestRoot.size());
  std::u16string path{static_cast<char16_t>(best->letter), u':'};
  for (std::string_view part : Split(rest, '/')) {
    // The rest begins with a slash, which yields an empty first part. A ".." is not resolved here
    // but copied.
    if (part.empty() || part == ".") continue;
    path += u'\\';
    path += text::Utf8ToUtf16(part);
  }
  // Nothing was added, so the path is the drive's root, which needs its backslash: "E:\" rather
  // than "E:".
  if (path.size() == 2) path += u'\\';
  return path;
}

void DriveMap::PutDiscFirst(std::string folder) {
  std::vector<MappedDrive> discs = CdRomDrives();
  // The old discs leave the table before letters are given out, so that Find sees their letters as
  // free. With discs at E: and F:, the new one gets E: and the others move to F: and G:.
  m_drives.erase(std::remove_if(m_drives.begin(), m_drives.end(),
                                [](const MappedDrive& d) { return d.type == DriveType::kCdRom; }),
                 m_drives.end());
  discs.insert(discs.begin(), {0, DriveType::kCdRom, std::move(folder)});
  // The new disc is now at 0, so discs[1] is the former first one.
  char from = discs.size() > 1 ? discs[1].letter : kFirstDiscDrive;
  for (auto& disc : discs) {
    while (from <= 'Z' && Find(from)) ++from;
    // Discs left over after Z drop out of the map.
    if (from > 'Z') break;
    disc.letter = from;
    // Adding the disc at once makes Find report its letter as taken in the next round.
    m_drives.push_back(std::move(disc));
  }
  // The discs were appended behind drives with later letters, so the order has to be restored.
  std::sort(m_drives.begin(), m_drives.end(),
            [](const MappedDrive& a, const MappedDrive& b) { return a.letter < b.letter; });
}

// Returns copies, which lets PutDiscFirst empty and refill the table while it holds them.
std::vector<MappedDrive> DriveMap::CdRomDrives() const {
  std::vector<MappedDrive> discs;
  for (const auto& drive : m_drives) {
    if (drive.type == DriveType::kCdRom) discs.push_back(drive);
  }
  return discs;
}
