// The content scan's questions, answered from the drive map.
#pragma once

#include "disc/linux/disc_files.h"
#include "player/drive_scan.h"
#include "player/linux/drive_map.h"

class MappedDriveProbe : public DriveProbe {
 public:
  MappedDriveProbe(const DriveMap& drives, const disc::DiscFiles& discs)
      : m_drives(drives), m_discs(discs) {}

  std::uint32_t GetPresentDrives() override { return m_drives.PresentDrives(); }
  bool IsCdRomDrive(std::u16string_view rootPath) override;
  // A file, a folder or any other entry counts, a dangling link too; inside
  // a disc image, what the image holds.
  bool EntryExists(std::u16string_view path) override;

 private:
  const DriveMap& m_drives;
  const disc::DiscFiles& m_discs;
};
