// Disc images made by a real mastering tool, read in place.
#include "disc/linux/disc_image.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "disc/linux/disc_files.h"
#include "flashhost/linux/serving/served_files.h"
#include "tests/support/disc_image_maker.h"

namespace fs = std::filesystem;
using disc::DiscFiles;
using disc::DiscImage;

namespace {

// Creates the parent folders first, so a test can name a nested file straight away. The stream is
// a temporary, so the content is flushed and closed when the statement ends.
void Write(const fs::path& path, const std::string& content) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

// Gives each test a fresh temporary folder with the source files in "tree"; images and damaged
// copies are put beside it, and `TearDown` removes the lot.
class DiscImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // `mkdtemp` overwrites the X's with the name it chose, so the pattern must be a writable array
    // and not a pointer to a literal.
    char pattern[] = "/tmp/tobrin-image-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    base = pattern;
    Write(base / "tree/index.swf", "index movie");
    Write(base / "tree/book.swf", std::string(5000, 'b'));  // more than one block
    Write(base / "tree/start", "start movie");
    Write(base / "tree/Lesson1.swf", "lesson one");
    Write(base / "tree/video/intro.flv", "video");
    Write(base / "tree/empty.txt", "");
    Write(base / "tree/课程/第一课.swf", "chinese lesson");
  }
  void TearDown() override { fs::remove_all(base); }

  // Builds "course.iso" from the tree, replacing the one from an earlier call, so a test has one
  // such image at a time. A failure is reported with `EXPECT`, because `ASSERT` cannot be used in
  // a function that returns a value.
  fs::path Image(DiscNames names) {
    fs::path image = base / "course.iso";
    fs::remove(image);
    EXPECT_TRUE(MakeDiscImage(base / "tree", image, names));
    return image;
  }

  fs::path base;
};

// Turns each outcome into a text, so that a table can state it in one column. An empty file gives
// "", which stays distinct from "(none)", "(folder)" and "(unreadable)".
std::string ReadAt(DiscImage& image, const std::string& path) {
  auto entry = image.Find(path);
  if (!entry) return "(none)";
  if (entry->folder) return "(folder)";
  return image.Read(*entry).value_or("(unreadable)");
}

// Runs the same lookups against three images of one tree that differ in how names are stored.
// Paths with "." or ".." find nothing even where they would lead to an existing file, whereas a
// leading or doubled slash is ignored.
TEST_F(DiscImageTest, FindsFilesByTheirNamesInEveryNamingScheme) {
  struct Case {
    const char* path;
    const char* content;
    bool plainIsoToo;  // also in an image without Joliet or Rock Ridge names
  } cases[] = {
      {"index.swf", "index movie", true},
      {"/index.swf", "index movie", true},
      {"INDEX.SWF", "index movie", true},  // case ignored, as on Windows
      {"lesson1.swf", "lesson one", true},
      {"video/intro.flv", "video", true},
      {"Video//Intro.FLV", "video", true},
      {"video", "(folder)", true},
      {"", "(folder)", true},
      {"empty.txt", "", true},
      {"课程/第一课.swf", "chinese lesson", false},
      {"missing.swf", "(none)", true},
      {"index.swf/x", "(none)", true},
      {"video/../index.swf", "(none)", true},
      {"./index.swf", "(none)", true},
  };
  for (DiscNames names :
       {DiscNames::kJolietAndRockRidge, DiscNames::kJolietOnly, DiscNames::kPlainIso9660}) {
    auto image = DiscImage::Open(Image(names));
    ASSERT_TRUE(image) << static_cast<int>(names);
    for (const auto& c : cases) {
      // The Chinese names cannot be looked up by their own spelling in a plain ISO 9660 image, so
      // those rows are skipped there.
      if (names == DiscNames::kPlainIso9660 && !c.plainIsoToo) continue;
      EXPECT_EQ(ReadAt(*image, c.path), c.content) << c.path << " in " << static_cast<int>(names);
    }
    // With blocks of 2048 bytes the 5000 bytes take three, the last holding 904, so this covers
    // reading across blocks and stopping inside one.
    EXPECT_EQ(ReadAt(*image, "book.swf"), std::string(5000, 'b'));
  }
}

TEST_F(DiscImageTest, DamagedImagesAreRefusedOrReadShort) {
  fs::path image = Image(DiscNames::kJolietAndRockRidge);
  // Where the data of book.swf begins, counted in blocks; the cut below is placed by it.
  std::uint32_t bookAt = 0;
  {
    auto whole = DiscImage::Open(image.string());
    ASSERT_TRUE(whole);
    bookAt = whole->Find("book.swf").value().firstBlock;
  }
  // Volume descriptors start at block 16, so keeping 16 * 2048 = 32768 bytes leaves the image
  // without its first one. The last case keeps the directories needed for the lookup but just 100
  // bytes of book.swf, so the image opens and the read fails.
  struct Case {
    const char* name;
    std::uintmax_t keep;  // bytes of the image kept
    bool opens;
  } cases[] = {
      {"empty", 0, false},
      {"no volume descriptor", 16 * 2048, false},
      {"cut in a file", bookAt * 2048ull + 100, true},
  };
  // Each case shortens its own copy, which leaves the image whole for the next one.
  for (const auto& c : cases) {
    fs::path cut = base / c.name;
    fs::copy_file(image, cut);
    fs::resize_file(cut, c.keep);
    auto opened = DiscImage::Open(cut.string());
    ASSERT_EQ(opened != nullptr, c.opens) << c.name;
    if (!opened) continue;
    // What lies beyond the end is unreadable, not garbage.
    EXPECT_FALSE(opened->Read(opened->Find("book.swf").value())) << c.name;
  }
  // At 100000 bytes this file reaches well past block 16, so it is refused for its content and not
  // for its length. A folder and a missing path must be refused as well.
  Write(base / "not-an-image.iso", std::string(100000, 'x'));
  EXPECT_FALSE(DiscImage::Open((base / "not-an-image.iso").string()));
  EXPECT_FALSE(DiscImage::Open((base / "tree").string()));
  EXPECT_FALSE(DiscImage::Open((base / "missing.iso").string()));
}

TEST_F(DiscImageTest, AnImageStandsAsAFolderOfItsOwnPath) {
  DiscFiles discs;
  fs::path image = Image(DiscNames::kJolietAndRockRidge);
  auto real = discs.AddImage(image.string());
  ASSERT_TRUE(real);
  // The image is known by its canonical path, and the lookups below put that returned path in
  // front of the names inside it.
  EXPECT_EQ(*real, fs::canonical(image).string());
  EXPECT_TRUE(discs.Exists(*real + "/index.swf"));
  EXPECT_TRUE(discs.Exists(*real + "/课程"));
  EXPECT_TRUE(discs.Exists(*real));
  EXPECT_FALSE(discs.Exists(*real + "/missing"));
  EXPECT_TRUE(discs.Exists((base / "tree/start").string()));  // beside it, the file system

  // Folders are refused because only files are served. "../tree/index.swf" is a real file next to
  // the image, so its refusal shows that a step up does not fall through to the file system.
  struct Case {
    const char* relative;
    const char* content;  // null: refused
  } cases[] = {
      {"index.swf", "index movie"}, {"课程/第一课.swf", "chinese lesson"},
      {"video", nullptr},           {"../tree/index.swf", nullptr},
      {"video/../../x", nullptr},   {"missing", nullptr},
  };
  for (const auto& c : cases) {
    auto file = discs.ResolveInside(*real, c.relative);
    if (!c.content) {
      EXPECT_FALSE(file) << c.relative;
      continue;
    }
    // `image` being set tells that the file lies inside an image; its content then comes from
    // `entry`, as `path` names nothing the file system could open.
    ASSERT_TRUE(file && file->image) << c.relative;
    EXPECT_EQ(file->path, *real + "/" + c.relative);
    EXPECT_EQ(file->image->Read(file->entry).value_or("(unreadable)"), c.content);
  }
  EXPECT_FALSE(discs.AddImage((base / "tree/index.swf").string()));
}

// Follows a movie both ways through drive E: from its path in the image to a URL, and from the
// decoded URL path back to its bytes. In the URL each name is percent-encoded as UTF-8 and the
// slashes stay.
TEST_F(DiscImageTest, ServedRootsServeTheImagesDrive) {
  DiscFiles discs;
  auto real = discs.AddImage(Image(DiscNames::kJolietAndRockRidge).string());
  ASSERT_TRUE(real);
  flashhost::ServedRoots roots((base / "host").string(), (base / "ruffle").string(), &discs,
                               {{'E', *real}});
  EXPECT_EQ(roots.MovieUrl(*real + "/课程/第一课.swf"),
            "tobrin://app/disc/E/%E8%AF%BE%E7%A8%8B/%E7%AC%AC%E4%B8%80%E8%AF%BE.swf");
  auto file = roots.Resolve("disc/E/课程/第一课.swf");
  ASSERT_TRUE(file && file->image);
  EXPECT_EQ(file->image->Read(file->entry).value_or(""), "chinese lesson");
  // The step up would lead from the drive's root to the image file itself.
  EXPECT_FALSE(roots.Resolve("disc/E/../course.iso"));
}

}  // namespace
