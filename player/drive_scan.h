// Finds the content disc: the first CD-ROM drive whose root holds the movies.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The entries whose presence in a drive's root marks the content disc. The
// first is also the movie played first.
inline constexpr std::u16string_view kIndexFile = u"index.swf";
inline constexpr std::u16string_view kBookFile = u"book.swf";

// The three questions the scan asks of the system.
class DriveProbe {
 public:
  virtual ~DriveProbe() = default;

  // Drive letters in use: bit 0 for A through bit 25 for Z.
  virtual std::uint32_t GetPresentDrives() = 0;
  // Whether the drive at a root path such as "E:\" is a CD-ROM drive.
  virtual bool IsCdRomDrive(std::u16string_view rootPath) = 0;
  // Whether a file or folder exists at exactly this path; failures count as no.
  virtual bool EntryExists(std::u16string_view path) = 0;
};

// The letter ('A' to 'Z') of the first CD-ROM drive, in letter order, whose
// root holds both kIndexFile and kBookFile; nothing when none does. Each drive
// is asked once, and both entries are always asked about.
std::optional<char16_t> FindContentDrive(DriveProbe& probe);

// "E:\" for the letter E.
std::u16string DriveRoot(char16_t letter);
// The path of kIndexFile in the root of a drive, such as "E:\index.swf".
std::u16string IndexPath(char16_t letter);
