#include "player/win32/win_drive_probe.h"

#include <windows.h>

#include "base/win32/wide_text.h"

std::uint32_t WinDriveProbe::GetPresentDrives() {
  return GetLogicalDrives();
}

bool WinDriveProbe::IsCdRomDrive(std::u16string_view rootPath) {
  // Root paths are a letter, ":" and "\", so the 8-bit form is exact.
  const std::string root(rootPath.begin(), rootPath.end());
  return GetDriveTypeA(root.c_str()) == DRIVE_CDROM;
}

bool WinDriveProbe::EntryExists(std::u16string_view path) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(text::ToWide(path).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return true;
}
