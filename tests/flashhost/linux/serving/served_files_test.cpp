#include "flashhost/linux/serving/served_files.h"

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
    char pattern[] = "/tmp/tobrin-served-XXXXXX";
    // mkdtemp writes the final name into pattern, so the array must be writable and base is set
    // only afterwards.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    base = pattern;
    Touch(base / "host/host.html");
    Touch(base / "host/script/start.mjs");
    // A second ruffle.js below the host folder. The request "ruffle/ruffle.js" must give the one
    // in the Ruffle folder, and the compared path tells the two apart.
    Touch(base / "host/ruffle/ruffle.js");
    Touch(base / "ruffle/ruffle.js");
    Touch(base / "ruffle/core.wasm");
    Touch(base / "disc/index.swf");
    Touch(base / "disc/sub/book one.swf");
    Touch(base / "secret.txt");
    // The link's name lies inside the disc but its target does not, so a check of the request's
    // text alone would let it through.
    fs::create_symlink(base / "secret.txt", base / "disc/link.swf");
    // A folder named like a movie, to show that the name does not make it a file to serve.
    fs::create_directories(base / "disc/folder.swf");
  }
  void TearDown() override { fs::remove_all(base); }

  fs::path base;
};

TEST_F(ServedRootsTest, ServesTheDiscsAndSingleMoviesOnly) {
  Touch(base / "home/start");
  // A neighbour of the single movie: it exists, so a refusal cannot come from the file being
  // absent.
  Touch(base / "home/.ssh/id_rsa");
  ServedRoots roots((base / "host").string(), (base / "ruffle").string(), nullptr,
                    {{'E', (base / "disc").string()}});
  // A movie on the disc is served below its drive; names are percent-encoded.
  EXPECT_EQ(roots.MovieUrl((base / "disc/index.swf").string()), "tobrin://app/disc/E/index.swf");
  EXPECT_EQ(roots.MovieUrl((base / "disc/sub/book one.swf").string()),
            "tobrin://app/disc/E/sub/book%20one.swf");
  // A movie from elsewhere is served as that one file.
  EXPECT_EQ(roots.MovieUrl((base / "home/start").string()), "tobrin://app/movie/0/start");
  // Asking again gives the same number, so 0 is the one number handed out and "movie/1/start" is
  // refused.
  EXPECT_EQ(roots.MovieUrl((base / "home/start").string()), "tobrin://app/movie/0/start");

  struct Case {
    const char* request;
    const char* served;  // relative to base; null: refused
  } cases[] = {
      {"host.html", "host/host.html"},
      {"script/start.mjs", "host/script/start.mjs"},
      // The page's script folder holds no folders of its own.
      {"script/../host.html", nullptr},
      {"script/more/start.mjs", nullptr},
      {"ruffle/ruffle.js", "ruffle/ruffle.js"},
      {"ruffle/core.wasm", "ruffle/core.wasm"},
      {"disc/E/index.swf", "disc/index.swf"},
      {"disc/E/sub/book one.swf", "disc/sub/book one.swf"},
      {"movie/0/start", "home/start"},
      // The single movie's folder is not served.
      {"movie/0/.ssh/id_rsa", nullptr},
      {"movie/0/../home/.ssh/id_rsa", nullptr},
      {"movie/0/", nullptr},
      {"movie/1/start", nullptr},
      // Leaving a root, by any road.
      {"disc/E/../secret.txt", nullptr},
      {"disc/E/sub/../../secret.txt", nullptr},
      {"ruffle/../secret.txt", nullptr},
      {"../secret.txt", nullptr},
      {"disc/E/link.swf", nullptr},
      {"disc/E//etc/passwd", nullptr},
      {"disc/E/", nullptr},
      {"disc/E/folder.swf", nullptr},
      // Only the CD-ROM drives given.
      {"disc/F/index.swf", nullptr},
      {"disc/e/index.swf", nullptr},
      {"disc/E", nullptr},
      {"disc//index.swf", nullptr},
      // Only the host page's own files, not what lies below its folder.
      {"ruffle", nullptr},
      {"missing.html", nullptr},
  };
  for (const auto& c : cases) {
    auto file = roots.Resolve(c.request);
    if (c.served) {
      // An assertion rather than an expectation, because the next line reads through the optional.
      ASSERT_TRUE(file.has_value()) << c.request;
      // Resolve gives back real paths, so the expected one is made canonical as well.
      EXPECT_EQ(file->path, fs::canonical(base / c.served).string()) << c.request;
    } else {
      // The message is built only when the check fails, and then file holds a value to print.
      EXPECT_FALSE(file.has_value()) << c.request << " gave " << file->path;
    }
  }
}

// A name without an extension, such as the playlist's "start", counts as a Flash movie.
TEST(ContentType, FollowsTheFileName) {
  struct Case {
    const char* name;
    const char* type;
  } cases[] = {
      {"host.html", "text/html; charset=utf-8"},
      {"ruffle.js", "text/javascript; charset=utf-8"},
      {"start.mjs", "text/javascript; charset=utf-8"},
      {"826bb0938097485a2c9d.wasm", "application/wasm"},
      {"calls.txt", "text/plain; charset=utf-8"},
      {"wqy-microhei-cjk.ttf", "font/ttf"},
      {"arphic-song.ttc", "font/collection"},
      {"index.swf", "application/x-shockwave-flash"},
      {"start", "application/x-shockwave-flash"},
  };
  for (const auto& c : cases) EXPECT_EQ(flashhost::ContentTypeFor(c.name), c.type) << c.name;
}

}  // namespace
