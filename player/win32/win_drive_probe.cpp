#include "player/win32/win_drive_probe.h"

#include <windows.h>

std::uint32_t WinDriveProbe::GetPresentDrives() {
  return GetLogicalDrives();
}

bool WinDriveProbe::IsCdRomDrive(std::u16string_view rootPath) {
  // Root paths are a letter, ":" and "\", so the 8-bit form is exact.
  const std::string root(rootPath.begin(), rootPath.end());
  return GetDriveTypeA(root.c_str()) == DRIVE_CDROM;
}

bool WinDriveProbe::EntryExists(std::u16string_view path) {
  const std::wstring wide(path.begin(), path.end());
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(wide.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return true;
}
