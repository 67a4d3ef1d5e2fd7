// A disc authored on Windows, played by the Linux program: its movies read
// its files by names in any case, by paths with "\", and by file addresses,
// from a folder disc and from an image of it. The real program under the test
// X server, as in program_test.cpp.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/linux/program_fixture.h"

namespace {

TEST_F(ProgramTest, ADiscsFilesAreFoundByTheirWindowsNames) {
  struct Case {
    const char* address;  // as the movie writes it
    const char* result;   // the file's text, "movie:" and its address, or "failed"
  } cases[] = {
      {"sub/data.txt", "data"},
      {"Sub/Data.TXT", "data"},
      {"sub\\data.txt", "data"},
      {"SUB\\DATA.TXT", "data"},
      {"ÄRGER\\Übung.txt", "umlaut"},
      {"E:\\Sub\\Data.txt", "data"},
      {"run:SUB\\Data.txt", "data"},  // getRunPath, "E:\", and the rest
      {"file:///E:/sub/data.txt", "data"},
      {"file:///E|/SUB/DATA.TXT", "data"},
      {"file://E:/sub/data.txt", "data"},
      {"..\\..\\sub\\data.txt", "data"},  // ".." stops at the drive's root
      {"Lessons/Child.SWF", "movie:Lessons/Child.SWF"},
      {"lessons\\child.swf", "movie:lessons/child.swf"},
      {"file:///E:/LESSONS/child.swf", "movie:LESSONS/child.swf"},
      {"sub\\missing.txt", "failed"},
      {"file:///etc/hostname", "failed"},
  };
  // The top files in capitals: Windows plays such a disc as any other.
  const fs::path disc = base / "names";
  fs::create_directories(disc / "sub");
  fs::create_directories(disc / "lessons");
  fs::create_directories(disc / "ärger");
  fs::copy_file(fs::path(TOBRIN_MOVIE_DIR) / "DiscNames.swf", disc / "INDEX.SWF");
  fs::copy_file(fs::path(TOBRIN_MOVIE_DIR) / "DiscNames.swf", disc / "BOOK.SWF");
  // A movie of other classes: one of the same would run the first one's.
  fs::copy_file(fs::path(TOBRIN_MOVIE_DIR) / "CallProbe.swf", disc / "lessons/child.swf");
  std::ofstream(disc / "sub/data.txt") << "data";
  std::ofstream(disc / "ärger/übung.txt") << "umlaut";
  std::ofstream list(disc / "Names.TXT");
  list << server.Origin() << "/names\n";
  std::string want = "[";
  for (const Case& c : cases) {
    list << c.address << "\n";
    want += std::string(want.size() > 1 ? "," : "") + "\"" + c.result + "\"";
  }
  want += "]";
  list.close();
  const fs::path image = base / "names.iso";
  ASSERT_TRUE(MakeDiscImage(disc, image));

  for (const fs::path& played : {disc, image}) {
    // No drive map: the machine's own, without a disc; the disc is drive E:.
    // Its log, which a failure shows.
    Start("", {"--log=" + (base / "names.log").string(), played.string()});
    auto [movie, results] = NextReport(kStartTimeout);
    ASSERT_EQ(movie, "/names") << played;
    EXPECT_EQ(results, want) << played;
    server.Answer("");
    Shell("wmctrl -c Lirasol");
    EXPECT_TRUE(Exited()) << played;
  }
}

}  // namespace
