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

  // The Windows path of a local absolute path: the drive whose folder holds
  // it (the deepest such folder when several do), then the rest with
  // backslashes, as GetCurrentDirectory writes it: "E:\\" for a drive's
  // root, "C:\\home\\me" below it. Nothing when no drive holds the path.
  std::optional<std::u16string> ToWindowsPath(std::string_view localPath) const;

  // Makes `folder` the first CD-ROM drive, so the content scan finds it
  // before any other: it takes the letter of the first CD-ROM drive (E: when
  // there is none, or the first free letter after it), and the CD-ROM drives
  // that were there move, in their order, to the next free letters.
  void PutDiscFirst(std::string folder);

  // The CD-ROM drives, in letter order.
  std::vector<MappedDrive> CdRomDrives() const;

  const std::vector<MappedDrive>& Drives() const { return m_drives; }

 private:
  std::vector<MappedDrive> m_drives;
  std::string m_downloadFolder;
};

// The user's download folder: XDG's, else ~/Downloads.
std::string UserDownloadFolder();
