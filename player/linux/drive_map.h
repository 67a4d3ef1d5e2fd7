// The Linux program's drive letters: which folder each letter stands for and
// what kind of drive it is, so that the disc's Windows paths ("E:\index.swf",
// "d:/qavo.rar") and the CD-ROM scan work as they do on Windows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class DriveType { kFixed, kCdRom, kRemovable, kNetwork };

struct MappedDrive {
  char letter;  // 'A' to 'Z'
  DriveType type;
  std::string folder;
};

// The environment variable that replaces the whole map:
//   TOBRIN_DRIVES="E=cdrom:/srv/disc;D=fixed:/home/me/Downloads"
// Entries are separated by ";", each LETTER=TYPE:FOLDER with TYPE one of
// cdrom, fixed, removable, network.
inline constexpr char kDriveMapVariable[] = "TOBRIN_DRIVES";

class DriveMap {
 public:
  // The map of this machine: kDriveMapVariable when it is set, otherwise
  // "/" as C:, then every mounted optical disc from E: on (see FromMountInfo).
  // D: is the download folder unless mapped.
  static DriveMap FromSystem();

  // C: is "/", then each iso9660 or udf mount (loop-mounted images too) is a
  // CD-ROM drive, lettered from E: in the order of their mount points, so the
  // same discs get the same letters.
  static DriveMap FromMountInfo(std::string_view mountInfo, std::string downloadFolder);

  // The map a kDriveMapVariable value describes; nothing when it is malformed.
  static std::optional<DriveMap> FromSetting(std::string_view setting, std::string downloadFolder);

  // Bit 0 for A through bit 25 for Z, for each mapped letter.
  std::uint32_t PresentDrives() const;
  const MappedDrive* Find(char16_t letter) const;

  // The local path of a Windows path: "X:" followed by a path inside the
  // drive, either slash, case of the letter ignored (".." stops at the root,
  // as on Windows). Other paths are taken as local paths, backslashes turned
  // into slashes; relative ones stay relative to the current directory.
  // Nothing for a letter that stands for no folder.
  std::optional<std::string> ToLocalPath(std::u16string_view path) const;

  const std::vector<MappedDrive>& Drives() const { return m_drives; }

 private:
  std::vector<MappedDrive> m_drives;
  std::string m_downloadFolder;
};

// The user's download folder: XDG's, else ~/Downloads.
std::string UserDownloadFolder();
