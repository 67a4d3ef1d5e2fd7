/*
 * Checks the drive table in both directions, from drive letters to local folders and from local
 * paths back to Windows ones, and the placing of a disc ahead of the other CD-ROM drives. Maps
 * come from mount text or from a settings string and are built anew in each test. The translations
 * are compared as text; the tests create none of the folders they name.
 */
#include "player/linux/drive_map.h"

#include <gtest/gtest.h>

namespace {

// The doubled backslash puts a literal \040 into the text, the octal form in which mountinfo
// writes a blank. The loop-mounted image counts as a CD-ROM because its file system is iso9660,
// whatever its device is.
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
  // Stops the test on a wrong count, as the loop below indexes the list by the expected size.
  ASSERT_EQ(map.Drives().size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(map.Drives()[i].letter, expected[i].letter);
    EXPECT_EQ(map.Drives()[i].type, expected[i].type);
    EXPECT_EQ(map.Drives()[i].folder, expected[i].folder);
  }
  EXPECT_EQ(map.PresentDrives(), (1u << 2) | (1u << 4) | (1u << 5) | (1u << 6));
}

TEST(DriveMapFromSetting, ReadsLettersTypesAndFolders) {
  // A lowercase letter, entries out of letter order, a blank in a folder and a closing semicolon
  // are all accepted.
  auto map = DriveMap::FromSetting("f=cdrom:/srv/disc two;C=fixed:/;E=network:/net/x;", "/dl");
  ASSERT_TRUE(map.has_value());
  ASSERT_EQ(map->Drives().size(), 3u);
  EXPECT_EQ(map->Find(u'F')->type, DriveType::kCdRom);
  EXPECT_EQ(map->Find(u'f')->folder, "/srv/disc two");
  EXPECT_EQ(map->Find(u'E')->type, DriveType::kNetwork);
  EXPECT_EQ(map->Find(u'G'), nullptr);
  EXPECT_EQ(map->PresentDrives(), (1u << 2) | (1u << 4) | (1u << 5));

  // An empty setting is valid and maps nothing, while a malformed one gives no map at all.
  auto empty = DriveMap::FromSetting("", "/dl");
  ASSERT_TRUE(empty.has_value());
  EXPECT_EQ(empty->PresentDrives(), 0u);

  for (const char* bad : {"E", "E=cdrom", "E=floppy:/x", "1=cdrom:/x", "E=cdrom:", "EE=cdrom:/x",
                          "E=cdrom:/a;E=fixed:/b"}) {
    EXPECT_FALSE(DriveMap::FromSetting(bad, "/dl").has_value()) << bad;
  }
}

TEST(DriveMapToLocalPath, MapsDriveLettersAndKeepsOtherPaths) {
  auto map = DriveMap::FromSetting("E=cdrom:/srv/disc;F=cdrom:/", "/home/me/Downloads");
  ASSERT_TRUE(map.has_value());
  // F is mapped to the root folder, so its path must come out as /index.swf with a single slash.
  // Paths without a drive letter only have their backslashes turned; a letter with no drive gives
  // no path, D excepted.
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
  auto mapped = DriveMap::FromSetting("D=fixed:/data", "/home/me/Downloads");
  EXPECT_EQ(mapped->ToLocalPath(u"d:/qavo.rar"), std::optional<std::string>("/data/qavo.rar"));
}

// A folder holds a path only on whole names: /home/me/docs lies under both C's / and G's /home/me
// and becomes G:\docs, while /home/meg merely begins like G's folder and falls to C.
TEST(DriveMapToWindowsPath, WritesLocalFoldersAsWindowsDoes) {
  // E's folder ends in a slash and must match with or without it. F's is named like an image file,
  // and names below it are translated all the same.
  auto map = DriveMap::FromSetting(
      "C=fixed:/;E=cdrom:/media/cd/;F=cdrom:/home/me/course.iso;G=fixed:/home/me", "");
  ASSERT_TRUE(map);
  // Doubled slashes and single dots drop out of the result. A relative or empty path has no
  // Windows form, even with C on the root folder.
  struct Case {
    const char* local;
    const char16_t* windows;  // null: no drive holds it
  } cases[] = {
      {"/media/cd", u"E:\\"},
      {"/media/cd/", u"E:\\"},
      {"/media/cd/video/intro.flv", u"E:\\video\\intro.flv"},
      {"/home/me/course.iso", u"F:\\"},
      {"/home/me/course.iso/课程", u"F:\\课程"},
      // The deepest folder that holds the path wins.
      {"/home/me", u"G:\\"},
      {"/home/me/docs", u"G:\\docs"},
      {"/home/meg", u"C:\\home\\meg"},
      {"/media/cdrom", u"C:\\media\\cdrom"},
      {"/", u"C:\\"},
      {"/tmp//x/./y", u"C:\\tmp\\x\\y"},
      {"relative/path", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    auto windows = map->ToWindowsPath(c.local);
    if (c.windows) {
      EXPECT_EQ(windows, std::optional<std::u16string>(c.windows)) << c.local;
    } else {
      EXPECT_FALSE(windows.has_value()) << c.local;
    }
  }
  // With no drive on /, nothing catches a path outside the mapped folders.
  auto noRoot = DriveMap::FromSetting("E=cdrom:/media/cd", "");
  EXPECT_FALSE(noRoot->ToWindowsPath("/home/me").has_value());
}

TEST(DriveMapPutDiscFirst, TheDiscTakesTheFirstCdRomLetter) {
  struct Case {
    const char* setting;  // null: the machine's map without discs
    const char* letters;  // letter=folder for each CD-ROM drive afterwards
  } cases[] = {
      {nullptr, "E=/disc"},
      {"C=fixed:/;E=cdrom:/media/a;F=cdrom:/media/b", "E=/disc F=/media/a G=/media/b"},
      {"C=fixed:/;E=fixed:/data", "F=/disc"},
      {"C=fixed:/;H=cdrom:/media/a;I=fixed:/x", "H=/disc J=/media/a"},
      {"C=fixed:/;E=cdrom:/media/a;F=fixed:/f", "E=/disc G=/media/a"},
  };
  for (const auto& c : cases) {
    auto map = c.setting ? DriveMap::FromSetting(c.setting, "")
                         : std::optional<DriveMap>(DriveMap::FromMountInfo("", ""));
    ASSERT_TRUE(map);
    map->PutDiscFirst("/disc");
    std::string letters;
    // Joined in the order CdRomDrives returns them, so the comparison covers that order too.
    for (const MappedDrive& drive : map->CdRomDrives()) {
      letters += std::string(letters.empty() ? "" : " ") + drive.letter + "=" + drive.folder;
    }
    EXPECT_EQ(letters, c.letters) << (c.setting ? c.setting : "(none)");
  }
}

}  // namespace
