// The address a movie of the disc is given, as Flash on Windows gave it
// ("file:///E|/index.swf"), and the progress saved under the address the
// program gave before. The real program under the test X server, as in
// program_test.cpp.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/linux/program_fixture.h"

namespace {

TEST_F(ProgramTest, AMovieOfTheDiscHasTheAddressFlashGaveIt) {
  fs::create_directories(base / "disc/lessons");
  fs::copy_file(fs::path(TOBRIN_MOVIE_DIR) / "CallProbe.swf", base / "disc/lessons/child.swf");
  // The child finds no script of its own, and stays quiet.
  WriteIndexCalls(
      "url\n"
      "load:lessons/child.swf?unit=3&name=a%20b\n"
      "loaded:url\nloaded:param:unit\nloaded:param:name\nloaded:childAllowsParent\n");
  StartWithDisc();
  auto [movie, results] = NextReport(kStartTimeout);
  ASSERT_EQ(movie, "/index");
  EXPECT_EQ(
      results,
      "[\"file:///E|/index.swf\",\"loaded\",\"file:///E|/lessons/child.swf?unit=3&name=a%20b\","
      "\"3\",\"a b\",true]");
}

TEST_F(ProgramTest, AnActionScript2MovieOfTheDiscHasTheAddressFlashGaveIt) {
  EXPECT_EQ(PlayAndReadReport("Avm1Url.swf", "url"), "file:///E|/index.swf");
}

// Ruffle keeps a SharedObject in the page's localStorage, which WebKit keeps
// in a SQLite file under the web view's data folder; this finds the file
// that holds `key` and runs `statement` on it (with ?1 bound to `key`),
// printing what it gives; nothing when no file holds `key`.
std::string OnTheStoreOf(const fs::path& data, const std::string& key,
                         const std::string& statement) {
  const fs::path script = data.parent_path() / "store.py";
  std::ofstream(script)
      << "import pathlib, sqlite3, sys\n"
         "for db in pathlib.Path(sys.argv[1]).rglob('*.localstorage'):\n"
         "    with sqlite3.connect(db) as c:\n"
         "        if c.execute('SELECT 1 FROM ItemTable WHERE key=?', (sys.argv[2],)).fetchone():\n"
         "            bound = (sys.argv[2],) if '?' in sys.argv[3] else ()\n"
         "            print(c.execute(sys.argv[3], bound).fetchall())\n";
  return Shell("python3 " + script.string() + " '" + data.string() + "' '" + key + "' \"" +
               statement + "\"");
}

TEST_F(ProgramTest, ProgressSavedUnderTheFormerAddressCarriesOver) {
  const fs::path data = base / "data";
  // A course saves its progress, under the key of the new address.
  WriteIndexCalls("save:unit=3\n");
  StartWithDisc();
  auto [saving, saved] = NextReport(kStartTimeout);
  ASSERT_EQ(saving, "/index");
  ASSERT_EQ(saved, "[\"saved\"]");
  server.Answer("");
  // Ended as the user ends it; its exit step runs.
  kill(pid, SIGTERM);
  ASSERT_TRUE(Exited());
  // The store as the program left it before movies had that address: the
  // same value under the key Ruffle made of tobrin://app/disc/E/index.swf,
  // "app/disc/E/index.swf/progress", as that program wrote it (read from
  // its data/tobrin/localstorage/tobrin_app_0.localstorage after this movie
  // saved there), and nothing carried over yet.
  ASSERT_NE(OnTheStoreOf(data, "localhost/E|/index.swf/progress",
                         "UPDATE ItemTable SET key='app/disc/E/index.swf/progress' WHERE key=?1"),
            "");
  OnTheStoreOf(data, "app/disc/E/index.swf/progress",
               "DELETE FROM ItemTable WHERE key='tobrin-progress-under-file-addresses'");
  ASSERT_EQ(OnTheStoreOf(data, "localhost/E|/index.swf/progress", "SELECT 1"), "");

  // The course finds its progress, and the old key keeps it too.
  WriteIndexCalls("saved:unit\n");
  StartWithDisc();
  auto [reading, read] = NextReport(kStartTimeout);
  ASSERT_EQ(reading, "/index");
  EXPECT_EQ(read, "[\"3\"]");
  server.Answer("");
  kill(pid, SIGTERM);
  ASSERT_TRUE(Exited());
  EXPECT_NE(OnTheStoreOf(data, "app/disc/E/index.swf/progress", "SELECT 1"), "");
}

}  // namespace
