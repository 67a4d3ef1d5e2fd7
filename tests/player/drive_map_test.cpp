/*
 * Checks the table that ties drive letters to local folders. One test builds it from Linux mount
 * text, the other two from a settings string, and they read it back through the drive list, the
 * mask, lookup by letter and path translation. Each test builds its own maps, so their order does
 * not matter.
 */
#include "player/linux/drive_map.h"

#include <gtest/gtest.h>

namespace {

// The udf line comes before the iso9660 line although its mount point sorts after it, so the
// letters E and F prove sorting by mount point. The proc, vfat and malformed lines must yield no
// drive.
constexpr char kMountInfo[] =
    "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
    "30 22 0:26 / /proc rw,nosuid - proc proc rw\n"
    "41 22 11:0 / /media/cdrom1 ro shared:20 - udf /dev/sr1 ro\n"
    "40 22 11:0 / /media/cd\\040rom ro,nosuid shared:19 master:3 - iso9660 /dev/sr0 ro\n"
    "42 22 7:0 / /mnt/image ro - iso9660 /dev/loop0 ro\n"
    "43 22 7:1 / /mnt/vfat rw - vfat /dev/sdb1 rw\n"
    "malformed line\n";

TEST(DriveMapFromMountInfo, OpticalMountsAreCdRomDrivesFromE) {
  DriveMap map = DriveMap::FromMountInfo(kMountInfo, "/home/me/Downloads");
  struct Expected {
    char letter;
    DriveType type;
    const char* folder;
  } expected[] = {
      {'C', DriveType::kFixed, "/"},
      // In mount point order, blanks unescaped.
      {'E', DriveType::kCdRom, "/media/cd rom"},
      {'F', DriveType::kCdRom, "/media/cdrom1"},
      {'G', DriveType::kCdRom, "/mnt/image"},
  };
  ASSERT_EQ(map.Drives().size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(map.Drives()[i].letter, expected[i].letter);
    EXPECT_EQ(map.Drives()[i].type, expected[i].type);
    EXPECT_EQ(map.Drives()[i].folder, expected[i].folder);
  }
  // C is bit 2 and E to G are bits 4 to 6. D, bit 3, stays clear although a download folder was
  // given.
  EXPECT_EQ(map.PresentDrives(), (1u << 2) | (1u << 4) | (1u << 5) | (1u << 6));
}

TEST(DriveMapFromSetting, ReadsLettersTypesAndFolders) {
  auto map = DriveMap::FromSetting("f=cdrom:/srv/disc two;C=fixed:/;E=network:/net/x;", "/dl");
  ASSERT_TRUE(map.has_value());
  ASSERT_EQ(map->Drives().size(), 3u);
  EXPECT_EQ(map->Find(u'F')->type, DriveType::kCdRom);
  EXPECT_EQ(map->Find(u'f')->folder, "/srv/disc two");
  EXPECT_EQ(map->Find(u'E')->type, DriveType::kNetwork);
  EXPECT_EQ(map->Find(u'G'), nullptr);
  EXPECT_EQ(map->PresentDrives(), (1u << 2) | (1u << 4) | (1u << 5));

  auto empty = DriveMap::FromSetting("", "/dl");
  ASSERT_TRUE(empty.has_value());
  EXPECT_EQ(empty->PresentDrives(), 0u);

  // One bad entry rejects the whole setting, even where another entry is valid, as with the letter
  // given twice.
  for (const char* bad : {"E", "E=cdrom", "E=floppy:/x", "1=cdrom:/x", "E=cdrom:", "EE=cdrom:/x",
                          "E=cdrom:/a;E=fixed:/b"}) {
    EXPECT_FALSE(DriveMap::FromSetting(bad, "/dl").has_value()) << bad;
  }
}

TEST(DriveMapToLocalPath, MapsDriveLettersAndKeepsOtherPaths) {
  auto map = DriveMap::FromSetting("E=cdrom:/srv/disc;F=cdrom:/", "/home/me/Downloads");
  ASSERT_TRUE(map.has_value());
  // Parent steps cannot climb out of a drive: both in E:\..\..\etc\passwd are dropped at its root,
  // which leaves /srv/disc/etc/passwd.
  struct Case {
    const char16_t* path;
    const char* local;  // null: no folder for it
  } cases[] = {
      {u"E:\\index.swf", "/srv/disc/index.swf"},
      {u"e:/sub\\book.swf", "/srv/disc/sub/book.swf"},
      {u"E:\\", "/srv/disc"},
      {u"E:\\..\\..\\etc\\passwd", "/srv/disc/etc/passwd"},
      {u"F:\\index.swf", "/index.swf"},
      // D: is the download folder while unmapped.
      {u"d:/qavo.rar", "/home/me/Downloads/qavo.rar"},
      {u"G:\\index.swf", nullptr},
      {u"start", "start"},
      {u"sub\\start", "sub/start"},
      {u"/tmp/x.swf", "/tmp/x.swf"},
      {u"课件/开始.swf", "课件/开始.swf"},
  };
  for (const auto& c : cases) {
    auto local = map->ToLocalPath(c.path);
    if (c.local) {
      EXPECT_EQ(local, std::optional<std::string>(c.local));
    } else {
      EXPECT_FALSE(local.has_value());
    }
  }
  // A D drive in the setting takes precedence over the download folder.
  auto mapped = DriveMap::FromSetting("D=fixed:/data", "/home/me/Downloads");
  EXPECT_EQ(mapped->ToLocalPath(u"d:/qavo.rar"), std::optional<std::string>("/data/qavo.rar"));
}

}  // namespace
