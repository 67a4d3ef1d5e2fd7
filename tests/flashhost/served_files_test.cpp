/*
 * Checks a ServedRoots that starts with the host and Ruffle folders and learns its other roots
 * from MovieUrl. The folder of a movie passed there becomes a numbered root, and Resolve then maps
 * "movie/<number>/..." to regular files below it. The MovieUrl calls therefore come before the
 * request table, which relies on numbers 0 and 1.
 */
#include "flashhost/linux/served_files.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using flashhost::ServedRoots;

namespace {

void Touch(const fs::path& path) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << "x";
}

class ServedRootsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An array rather than a pointer to a literal, as mkdtemp replaces the X's in place.
    char pattern[] = "/tmp/tobrin-served-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    base = pattern;
    Touch(base / "host/host.html");
    Touch(base / "host/ruffle/ruffle.js");
    // Exists below the host folder too, so the table can show which copy "ruffle/ruffle.js" leads
    // to.
    Touch(base / "ruffle/ruffle.js");
    Touch(base / "ruffle/core.wasm");
    Touch(base / "disc/index.swf");
    Touch(base / "disc/sub/book one.swf");
    Touch(base / "secret.txt");
    // Leads from inside the disc folder to a file outside it, which only following the link
    // reveals.
    fs::create_symlink(base / "secret.txt", base / "disc/link.swf");
    fs::create_directories(base / "disc/folder.swf");
  }
  void TearDown() override { fs::remove_all(base); }

  fs::path base;
};

TEST_F(ServedRootsTest, ServesOnlyFilesInsideTheRoots) {
  ServedRoots roots((base / "host").string(), (base / "ruffle").string());
  EXPECT_EQ(roots.MovieUrl((base / "disc/index.swf").string()), "tobrin://app/movie/0/index.swf");
  // The same folder is the same root; names are percent-encoded.
  EXPECT_EQ(roots.MovieUrl((base / "disc/sub/book one.swf").string()),
            "tobrin://app/movie/1/book%20one.swf");
  // The first folder keeps number 0 after another was added. Number 1 is the "sub" folder inside
  // it, so "book one.swf" can be reached through both roots, while "movie/1/../index.swf" is
  // refused although root 0 serves that file.
  EXPECT_EQ(roots.MovieUrl((base / "disc/index.swf").string()), "tobrin://app/movie/0/index.swf");

  struct Case {
    const char* request;
    const char* served;  // relative to base; null: refused
  } cases[] = {
      {"host.html", "host/host.html"},
      {"ruffle/ruffle.js", "ruffle/ruffle.js"},
      {"ruffle/core.wasm", "ruffle/core.wasm"},
      {"movie/0/index.swf", "disc/index.swf"},
      {"movie/0/sub/book one.swf", "disc/sub/book one.swf"},
      {"movie/1/book one.swf", "disc/sub/book one.swf"},
      // Leaving a root, by any road.
      {"movie/0/../secret.txt", nullptr},
      {"movie/1/../index.swf", nullptr},
      {"movie/0/sub/../../secret.txt", nullptr},
      {"ruffle/../secret.txt", nullptr},
      {"../secret.txt", nullptr},
      {"movie/0/link.swf", nullptr},
      {"movie/0//etc/passwd", nullptr},
      {"movie/0/", nullptr},
      {"movie/0/folder.swf", nullptr},
      {"movie/2/index.swf", nullptr},
      {"movie/x/index.swf", nullptr},
      {"movie//index.swf", nullptr},
      {"movie/00000000000000000000001/index.swf", nullptr},
      // Only the host page's own files, not what lies below its folder.
      {"ruffle", nullptr},
      {"missing.html", nullptr},
  };
  for (const auto& c : cases) {
    auto file = roots.Resolve(c.request);
    if (c.served) {
      // Ends the test here if nothing resolved, since the next line dereferences the optional.
      ASSERT_TRUE(file.has_value()) << c.request;
      // The expected path is canonical because Resolve answers with the real path.
      EXPECT_EQ(*file, fs::canonical(base / c.served).string()) << c.request;
    } else {
      EXPECT_FALSE(file.has_value()) << c.request << " gave " << file.value_or("");
    }
  }
}

// The type follows the extension, and a bare name such as "start" falls under Flash.
TEST(ContentType, FollowsTheFileName) {
  struct Case {
    const char* name;
    const char* type;
  } cases[] = {
      {"host.html", "text/html; charset=utf-8"},
      {"ruffle.js", "text/javascript; charset=utf-8"},
      {"826bb0938097485a2c9d.wasm", "application/wasm"},
      {"calls.txt", "text/plain; charset=utf-8"},
      {"wqy-microhei.ttc", "font/collection"},
      {"index.swf", "application/x-shockwave-flash"},
      {"start", "application/x-shockwave-flash"},
  };
  for (const auto& c : cases) EXPECT_EQ(flashhost::ContentTypeFor(c.name), c.type) << c.name;
}

}  // namespace
