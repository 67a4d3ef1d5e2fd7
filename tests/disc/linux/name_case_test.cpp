// A disc's names found as Windows finds them, on a folder disc and in an
// image of the same folder, with the sandbox's rules unchanged.
#include "disc/linux/detail/name_case.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "disc/linux/disc_files.h"
#include "tests/support/disc_image_maker.h"

namespace fs = std::filesystem;
using disc::DiscFiles;
using disc::NameIndex;

namespace {

void Write(const fs::path& path, const std::string& content) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

// A file that cannot be opened reads as "", so callers have to check that it was found before they
// compare content.
std::string Read(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// Keeps each log entry as one line, the kind, a blank and the text, so a test can compare the
// whole log at once. It reports itself enabled so that entries are handed to it.
struct RecordingLog : calllog::Sink {
  bool IsEnabled() const override { return true; }
  void Write(std::string_view kind, std::string_view text) override {
    lines.push_back(std::string(kind) + " " + std::string(text));
  }
  std::vector<std::string> lines;
};

TEST(NameIndex, MatchesNamesAsWindowsDoes) {
  // The last three names are equal once case is ignored, and are listed out of byte order in part,
  // so the choice among them cannot simply rest on the last one given.
  NameIndex names({"data.txt", "Ärger", "ａｂｃ", "straße", "READ.ME", "read.me", "Read.me"});
  struct Case {
    const char* asked;
    const char* found;  // null: none
  } cases[] = {
      {"data.txt", "data.txt"}, {"DATA.TXT", "data.txt"},
      {"dAtA.tXt", "data.txt"}, {"ärger", "Ärger"},      // beyond ASCII
      {"ＡＢＣ", "ａｂｃ"},                              // full-width letters
      {"abc", nullptr},                                  // full-width is not ASCII
      {"STRAßE", "straße"},                              // ß has no simple upper case of its own
      {"STRASSE", nullptr},                              // and is not "ss"
      {"read.me", "read.me"},                            // the exact name first
      {"Read.me", "Read.me"},   {"rEAD.mE", "READ.ME"},  // else the byte-wise smallest
      {"data.txt ", nullptr},   {"", nullptr},
  };
  for (const auto& c : cases) {
    auto match = names.Find(c.asked);
    if (!c.found) {
      EXPECT_FALSE(match) << c.asked;
      continue;
    }
    // Stops before `match` is used, since the pointer-like access below needs a value.
    ASSERT_TRUE(match) << c.asked;
    EXPECT_EQ(names.Name(match->index), c.found) << c.asked;
  }
  // No name is spelled "READ.me", so the three that differ in case are reported together. They
  // come in byte order, where capitals precede small letters: "READ.ME", "Read.me", "read.me".
  EXPECT_EQ(names.Find("READ.me")->alike,
            (std::vector<std::string>{"READ.ME", "Read.me", "read.me"}));
  // A name without a twin leaves `alike` empty, although the case differed.
  EXPECT_TRUE(names.Find("data.TXT")->alike.empty());
  // Bytes that are no UTF-8 are compared as they are.
  EXPECT_EQ(disc::FoldCase("a\xff"
                           "b"),
            "A\xff"
            "B");
}

// Builds the same content twice, as a folder and as an image of it, so one table can hold both to
// the same rules. "outside" lies next to the disc folder and stands for what must not be
// reachable.
class DiscNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tobrin-names-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    base = pattern;
    Write(base / "disc/INDEX.SWF", "index");
    Write(base / "disc/sub/data.txt", "data");
    Write(base / "disc/lessons/child.swf", "child");
    Write(base / "disc/Ärger/übung.txt", "umlaut");
    Write(base / "disc/ａｂｃ.txt", "wide");
    Write(base / "disc/straße.txt", "street");
    Write(base / "disc/twins/READ.ME", "upper");
    Write(base / "disc/twins/Read.me", "capital");
    Write(base / "disc/twins/read.me", "lower");
    Write(base / "outside/secret.txt", "secret");
    // The image has to be made before the links below are added; this is why it holds none and the
    // `folderOnly` rows are skipped for it.
    ASSERT_TRUE(MakeDiscImage(base / "disc", base / "disc.iso"));
    // Links only a folder disc has: one within the disc, one out of it.
    fs::create_directory_symlink(base / "disc/sub", base / "disc/within");
    // Both links have targets that exist, so a refusal comes from where they lead and not from a
    // missing file.
    fs::create_directory_symlink(base / "outside", base / "disc/out");
    fs::create_symlink(base / "outside/secret.txt", base / "disc/secret.txt");
  }
  void TearDown() override { fs::remove_all(base); }

  fs::path base;
};

// Looks up each path in the folder and in the image. Case is ignored in folder names as well as in
// the file name, but folders, steps up and links that leave the disc still yield nothing.
// "Twins/rEAD.mE" matches no name exactly and so reads READ.ME, "upper", while "twins/read.me"
// reads its exact namesake.
TEST_F(DiscNamesTest, FolderDiscsAndImagesFindNamesInAnyCase) {
  struct Case {
    const char* path;
    const char* content;  // null: nothing served
    bool folderOnly;      // the image holds no links
  } cases[] = {
      {"sub/data.txt", "data", false},
      {"Sub/Data.TXT", "data", false},
      {"SUB/DATA.TXT", "data", false},
      {"Lessons/Child.SWF", "child", false},
      {"index.swf", "index", false},
      {"äRGER/ÜBUNG.TXT", "umlaut", false},
      {"ＡＢＣ.TXT", "wide", false},
      {"abc.txt", nullptr, false},
      {"STRAßE.TXT", "street", false},
      {"STRASSE.TXT", nullptr, false},
      {"twins/read.me", "lower", false},
      {"twins/Read.me", "capital", false},
      {"Twins/rEAD.mE", "upper", false},
      {"sub//DATA.txt", "data", false},
      {"sub", nullptr, false},
      {"sub/missing.txt", nullptr, false},
      {"SUB/../INDEX.SWF", nullptr, false},
      {"../outside/secret.txt", nullptr, false},
      {"Within/DATA.TXT", "data", true},
      {"OUT/SECRET.TXT", nullptr, true},
      {"out/secret.txt", nullptr, true},
      {"Secret.txt", nullptr, true},
  };
  DiscFiles discs;
  // `value()` throws if the disc is refused, which ends the test before the empty root could be
  // used.
  const std::string folder = discs.AddFolder((base / "disc").string()).value();
  const std::string image = discs.AddImage((base / "disc.iso").string()).value();
  for (const std::string& root : {folder, image}) {
    const bool isImage = root == image;
    for (const auto& c : cases) {
      if (isImage && c.folderOnly) continue;
      auto file = discs.ResolveInside(root, c.path);
      if (!c.content) {
        EXPECT_FALSE(file) << c.path << " in " << root;
        continue;
      }
      ASSERT_TRUE(file) << c.path << " in " << root;
      // A file of the folder disc is opened by the path returned, which must carry the spelling on
      // disk for a case-sensitive file system. A file in the image is read through its entry.
      const std::string content =
          isImage ? file->image->Read(file->entry).value_or("") : Read(file->path);
      EXPECT_EQ(content, c.content) << c.path << " in " << root;
      EXPECT_TRUE(discs.Exists(root + "/" + c.path)) << c.path << " in " << root;
    }
  }
  // What the drive probe and the folder command see.
  EXPECT_TRUE(discs.Exists(folder + "/INDEX.swf"));
  EXPECT_TRUE(discs.Exists(folder + "/Sub"));
  EXPECT_FALSE(discs.Exists(folder + "/Sub/index.swf"));
  // `OnDisc` gives back the spelling on disk, for files and folders alike.
  EXPECT_EQ(discs.OnDisc(folder + "/SUB/DATA.TXT"), folder + "/sub/data.txt");
  EXPECT_EQ(discs.OnDisc(folder + "/SUB"), folder + "/sub");
  // When a part of the path is missing, the whole path comes back as it was asked, "SUB" included,
  // and is not corrected halfway.
  EXPECT_EQ(discs.OnDisc(folder + "/SUB/MISSING"), folder + "/SUB/MISSING");
  // A folder that is no disc keeps its exact names.
  EXPECT_FALSE(discs.ResolveInside((base / "outside").string(), "SECRET.TXT"));
}

// Four lookups in one folder must leave a single line. The first, "READ.me", has no exact match
// and is logged; "read.ME" and the repeated "READ.me" add nothing, and "read.me" matches exactly.
TEST_F(DiscNamesTest, TheLogTellsOnceWhichOfNamesAlikeIsRead) {
  RecordingLog log;
  DiscFiles discs;
  // The discs are given a pointer to the log. It is declared before them and so destroyed after
  // them. It is set before any disc is added.
  discs.SetLog(&log);
  const std::string folder = discs.AddFolder((base / "disc").string()).value();
  const std::string image = discs.AddImage((base / "disc.iso").string()).value();
  for (const std::string& root : {folder, image}) {
    for (const char* path : {"twins/READ.me", "twins/read.ME", "twins/read.me", "twins/READ.me"})
      discs.ResolveInside(root, path);
  }
  // The folder and the image are reported separately, in the order they were searched, each with
  // its own root in front of "/twins".
  EXPECT_EQ(log.lines, (std::vector<std::string>{
                           "names " + folder +
                               "/twins: \"READ.ME\", \"Read.me\", \"read.me\" differ only in "
                               "case; \"READ.ME\" is read for each",
                           "names " + image +
                               "/twins: \"READ.ME\", \"Read.me\", \"read.me\" differ only in "
                               "case; \"READ.ME\" is read for each",
                       }));
}

}  // namespace
