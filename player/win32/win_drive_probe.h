// The drive questions of the content scan, asked of Windows.
#pragma once

#include "player/drive_scan.h"

class WinDriveProbe : public DriveProbe {
 public:
  std::uint32_t GetPresentDrives() override;
  bool IsCdRomDrive(std::u16string_view rootPath) override;
  bool EntryExists(std::u16string_view path) override;
};
