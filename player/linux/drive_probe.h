// The content scan's questions, answered from the drive map.
#pragma once

#include "player/drive_scan.h"
#include "player/linux/drive_map.h"

class MappedDriveProbe : public DriveProbe {
 public:
  explicit MappedDriveProbe(const DriveMap& drives) : m_drives(drives) {}

  std::uint32_t GetPresentDrives() override { return m_drives.PresentDrives(); }
  bool IsCdRomDrive(std::u16string_view rootPath) override;
  // A file, a folder or any other entry counts, a dangling link too.
  bool EntryExists(std::u16string_view path) override;

 private:
  const DriveMap& m_drives;
};
