// The address a movie of the disc is given, as Flash on Windows gave it
// ("file:///E|/index.swf"). The real program under the test X server, as in
// program_test.cpp.
#include <gtest/gtest.h>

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

}  // namespace
