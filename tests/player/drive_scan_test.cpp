/*
 * Checks the search for the content disc. FindContentDrive reads the mask of present drives, goes
 * through the letters upwards and chooses the first CD-ROM drive that holds both index.swf and
 * book.swf. A simulated probe answers from fixed sets and logs what it is asked, so a case fails
 * on a wrong drive and also on a question too many, too few or out of order.
 */
#include "player/drive_scan.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/text.h"

namespace {

// A set of drives: the mask, which roots are CD-ROM drives, which paths exist.
// Records every question in order.
class SimulatedDrives : public DriveProbe {
 public:
  SimulatedDrives(std::uint32_t mask, std::set<std::u16string> cdroms,
                  std::set<std::u16string> entries)
      : m_mask(mask), m_cdroms(std::move(cdroms)), m_entries(std::move(entries)) {}

  std::vector<std::string> asked;

  std::uint32_t GetPresentDrives() override {
    asked.push_back("drives");
    return m_mask;
  }
  bool IsCdRomDrive(std::u16string_view root) override {
    asked.push_back("cdrom " + text::Utf16ToUtf8(root));
    return m_cdroms.count(std::u16string(root)) > 0;
  }
  bool EntryExists(std::u16string_view path) override {
    asked.push_back("exists " + text::Utf16ToUtf8(path));
    return m_entries.count(std::u16string(path)) > 0;
  }

 private:
  std::uint32_t m_mask;
  // Compared exactly, so roots and paths must be spelled as the search asks for them: uppercase
  // letter, colon, backslash.
  std::set<std::u16string> m_cdroms;
  std::set<std::u16string> m_entries;
};

// Takes uppercase letters only: E gives 1 << 4, while a lowercase a would shift by 32, past the
// width of the type.
constexpr std::uint32_t Bit(char letter) {
  return std::uint32_t{1} << (letter - 'A');
}

struct ScanCase {
  const char* name;
  std::uint32_t mask;
  std::set<std::u16string> cdroms;
  std::set<std::u16string> entries;  // a folder named book.swf is just an entry
  std::optional<char16_t> chosen;
  std::vector<std::string> asked;
};

// GoogleTest finds this through the parameter's type; without it a failure would print the case as
// raw bytes.
void PrintTo(const ScanCase& c, std::ostream* os) {
  *os << c.name;
}

class FindContentDriveTest : public testing::TestWithParam<ScanCase> {};

TEST_P(FindContentDriveTest, ChoosesTheFirstCdRomWithBothEntries) {
  const ScanCase& c = GetParam();
  SimulatedDrives drives(c.mask, c.cdroms, c.entries);
  EXPECT_EQ(FindContentDrive(drives), c.chosen);
  EXPECT_EQ(drives.asked, c.asked);
}

// A drive that is no CD-ROM costs one question, so C in the first case is not asked for the files
// it holds. On a CD-ROM both files are asked for even when the first is absent. In 0xFC000000 only
// the bits above Z, bit 25, are set, and they must lead to no question about a drive.
const ScanCase kScanCases[] = {
    {"first of two content discs, the second never examined",
     Bit('C') | Bit('E') | Bit('F'),
     {u"E:\\", u"F:\\"},
     {u"C:\\index.swf", u"C:\\book.swf", u"E:\\index.swf", u"E:\\book.swf", u"F:\\index.swf",
      u"F:\\book.swf"},
     u'E',
     {"drives", "cdrom C:\\", "cdrom E:\\", "exists E:\\index.swf", "exists E:\\book.swf"}},
    {"only index.swf, then a disc with both",
     Bit('D') | Bit('E'),
     {u"D:\\", u"E:\\"},
     {u"D:\\index.swf", u"E:\\index.swf", u"E:\\book.swf"},
     u'E',
     {"drives", "cdrom D:\\", "exists D:\\index.swf", "exists D:\\book.swf", "cdrom E:\\",
      "exists E:\\index.swf", "exists E:\\book.swf"}},
    {"only book.swf: both questions still asked",
     Bit('D'),
     {u"D:\\"},
     {u"D:\\book.swf"},
     std::nullopt,
     {"drives", "cdrom D:\\", "exists D:\\index.swf", "exists D:\\book.swf"}},
    {"fixed, removable and network drives with content are passed over",
     Bit('A') | Bit('C') | Bit('Z'),
     {},
     {u"A:\\index.swf", u"A:\\book.swf", u"C:\\index.swf", u"C:\\book.swf", u"Z:\\index.swf",
      u"Z:\\book.swf"},
     std::nullopt,
     {"drives", "cdrom A:\\", "cdrom C:\\", "cdrom Z:\\"}},
    {"last letter",
     Bit('Z'),
     {u"Z:\\"},
     {u"Z:\\index.swf", u"Z:\\book.swf"},
     u'Z',
     {"drives", "cdrom Z:\\", "exists Z:\\index.swf", "exists Z:\\book.swf"}},
    {"no drives", 0, {}, {}, std::nullopt, {"drives"}},
    {"only bits 26 to 31", 0xFC000000u, {}, {}, std::nullopt, {"drives"}},
    {"an empty drive tray",
     Bit('E'),
     {u"E:\\"},
     {},
     std::nullopt,
     {"drives", "cdrom E:\\", "exists E:\\index.swf", "exists E:\\book.swf"}},
};

INSTANTIATE_TEST_SUITE_P(Drives, FindContentDriveTest, testing::ValuesIn(kScanCases));

TEST(IndexPathTest, IsTheUppercaseRootAndTheIndexMovie) {
  EXPECT_EQ(IndexPath(u'E'), u"E:\\index.swf");
  EXPECT_EQ(DriveRoot(u'A'), u"A:\\");
}

}  // namespace
