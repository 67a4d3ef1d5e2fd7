// The course disc as the desktop names it: GIO's tree magic over a folder, and
// over a disc image's tree, with the package's type installed. Real GIO, over
// a private data folder that holds the package's file and the database
// update-mime-database makes of it, the machine's own types beside it.
//
// A disc image cannot be mounted here (the kernel of a container has no
// iso9660 of its own to load, and mounting takes root), and GIO names only a
// tree it can walk: the image's tree is laid out as the program's own disc
// reader reads it, its names as a mounted disc shows them (Joliet's).
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "disc/linux/disc_image.h"
#include "tests/support/disc_image_maker.h"
#include "tests/support/test_files.h"

namespace fs = std::filesystem;

namespace {

constexpr char kCourseType[] = "x-content/x-tobrin-course";

class CourseDiscTypeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_data = new ScratchFolder();
    const fs::path packages = s_data->path() / "mime/packages";
    fs::create_directories(packages);
    fs::copy_file(TOBRIN_COURSE_TYPE_FILE, packages / "org.tobrin.Tobrin.xml");
    const std::string update = std::string(TOBRIN_UPDATE_MIME_DATABASE) + " '" +
                               (s_data->path() / "mime").string() + "' 2>/dev/null";
    s_updated = std::system(update.c_str()) == 0;
    // Before GIO reads where its types are.
    SetEnvironment("XDG_DATA_HOME", s_data->path().string());
    SetEnvironment("XDG_DATA_DIRS", "/usr/share");
  }
  static void TearDownTestSuite() { delete s_data; }

  // The types GIO names the tree at `root` by, the likeliest first.
  static std::vector<std::string> TypesOf(const fs::path& root) {
    GFile* file = g_file_new_for_path(root.c_str());
    gchar** types = g_content_type_guess_for_tree(file);
    std::vector<std::string> named;
    for (gchar** type = types; type && *type; ++type) named.emplace_back(*type);
    g_strfreev(types);
    g_object_unref(file);
    return named;
  }

  // A tree of empty files and, for names ending in "/", folders.
  static fs::path MakeTree(const fs::path& root, const std::vector<std::string>& entries) {
    fs::create_directories(root);
    for (const std::string& entry : entries) {
      if (entry.back() == '/') {
        fs::create_directories(root / entry);
      } else {
        fs::create_directories((root / entry).parent_path());
        std::ofstream(root / entry) << "FWS";
      }
    }
    return root;
  }

  // The image's tree below `inner`, laid out under `root` as the disc
  // reader reads it.
  static void LayOut(disc::DiscImage& image, const std::string& inner, const fs::path& root) {
    fs::create_directories(root);
    const std::vector<disc::DiscImage::Entry>* entries = image.List(inner);
    ASSERT_NE(entries, nullptr) << inner;
    for (const disc::DiscImage::Entry& entry : *entries) {
      const std::string path = inner.empty() ? entry.name : inner + "/" + entry.name;
      if (entry.folder) {
        LayOut(image, path, root / entry.name);
      } else {
        std::ofstream(root / entry.name) << image.Read(entry).value_or("");
      }
    }
  }

  ScratchFolder scratch;
  static ScratchFolder* s_data;
  static bool s_updated;
};

ScratchFolder* CourseDiscTypeTest::s_data = nullptr;
bool CourseDiscTypeTest::s_updated = false;

struct TreeCase {
  const char* what;
  std::vector<std::string> entries;
  bool course;
};

const TreeCase kTrees[] = {
    {"a course disc with its autorun",
     {"index.swf", "book.swf", "autorun.inf", "lessons/child.swf"},
     true},
    {"its top files in capitals", {"INDEX.SWF", "BOOK.SWF"}, true},
    {"its top files in mixed case", {"Index.Swf", "book.SWF"}, true},
    {"no book.swf", {"index.swf", "lessons/book.swf"}, false},
    {"no index.swf", {"book.swf", "lessons/index.swf"}, false},
    {"book.swf a folder", {"index.swf", "book.swf/"}, false},
};

TEST_F(CourseDiscTypeTest, ACourseFolderIsNamedByTheCourseTypeAndNoOtherFolderIs) {
  ASSERT_TRUE(s_updated);
  for (const TreeCase& tree : kTrees) {
    SCOPED_TRACE(tree.what);
    const std::vector<std::string> types =
        TypesOf(MakeTree(scratch.path() / tree.what, tree.entries));
    if (tree.course) {
      // Ahead of Windows software, which an autorun.inf names.
      ASSERT_FALSE(types.empty());
      EXPECT_EQ(types.front(), kCourseType);
    } else {
      EXPECT_EQ(std::count(types.begin(), types.end(), kCourseType), 0);
    }
  }
}

TEST_F(CourseDiscTypeTest, ADiscImagesTreeIsNamedByTheCourseType) {
  ASSERT_TRUE(s_updated);
  for (const TreeCase& tree : {kTrees[0], kTrees[1], kTrees[3]}) {
    SCOPED_TRACE(tree.what);
    const fs::path image = scratch.path() / (std::string(tree.what) + ".iso");
    ASSERT_TRUE(MakeDiscImage(MakeTree(scratch.path() / tree.what, tree.entries), image));
    std::unique_ptr<disc::DiscImage> opened = disc::DiscImage::Open(image.string());
    ASSERT_TRUE(opened);
    const fs::path mounted = scratch.path() / (std::string(tree.what) + " mounted");
    LayOut(*opened, "", mounted);
    const std::vector<std::string> types = TypesOf(mounted);
    EXPECT_EQ(!types.empty() && types.front() == kCourseType, tree.course);
  }
}

}  // namespace
