#include "player/drive_scan.h"

namespace {

// Letters A to Z; the mask's bits above them mean nothing.
constexpr int kDriveLetters = 26;

}  // namespace

std::u16string DriveRoot(char16_t letter) {
  return std::u16string{letter, u':', u'\\'};
}

std::u16string IndexPath(char16_t letter) {
  return DriveRoot(letter) + std::u16string(kIndexFile);
}

std::optional<char16_t> FindContentDrive(DriveProbe& probe) {
  const std::uint32_t mask = probe.GetPresentDrives();
  for (int i = 0; i < kDriveLetters; ++i) {
    if ((mask & (std::uint32_t{1} << i)) == 0) continue;
    const char16_t letter = static_cast<char16_t>(u'A' + i);
    const std::u16string root = DriveRoot(letter);
    if (!probe.IsCdRomDrive(root)) continue;
    // Both questions are asked even when the first says no.
    const bool hasIndex = probe.EntryExists(root + std::u16string(kIndexFile));
    const bool hasBook = probe.EntryExists(root + std::u16string(kBookFile));
    if (hasIndex && hasBook) return letter;
  }
  return std::nullopt;
}
