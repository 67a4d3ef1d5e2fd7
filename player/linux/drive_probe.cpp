/*
 * Answers drive questions from the drive map, and entry checks from the disc files behind it.
 */
#include "player/linux/drive_probe.h"

bool MappedDriveProbe::IsCdRomDrive(std::u16string_view rootPath) {
  // Indexing below needs a first character.
  if (rootPath.empty()) return false;
  const MappedDrive* drive = m_drives.Find(rootPath[0]);
  return drive && drive->type == DriveType::kCdRom;
}

bool MappedDriveProbe::EntryExists(std::u16string_view path) {
  auto local = m_drives.ToLocalPath(path);
  return local && m_discs.Exists(*local);
}
