/*
 * Checks two purely textual path rules, being below a folder and staying below one; the paths used
 * need not exist.
 */
#include "disc/linux/path_rules.h"

#include <gtest/gtest.h>

namespace {

// A shared prefix is not enough: "/discs/a" begins with "/disc" but lacks the separator after it.
// The root "/" already ends in one, so "/a" is below it.
TEST(PathRules, APathIsBelowAFolderOnlyPastItsSeparator) {
  struct Case {
    const char* path;
    const char* root;
    bool below;
  } cases[] = {
      {"/disc/a", "/disc", true},
      {"/disc/a/b", "/disc", true},
      {"/disc", "/disc", false},
      {"/disc/", "/disc", true},
      {"/discs/a", "/disc", false},
      {"/dis", "/disc", false},
      {"/a", "/", true},
      {"/", "/", false},
      {"", "/", false},
      {"relative/a", "/", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(disc::IsBelow(c.path, c.root), c.below) << c.path << " below " << c.root;
  }
}

TEST(PathRules, ARelativePathStaysBelowWithoutAStepUp) {
  using namespace std::string_view_literals;
  EXPECT_TRUE(disc::StaysBelow("a/b.txt"));
  EXPECT_TRUE(disc::StaysBelow("a/..b/c"));
  EXPECT_FALSE(disc::StaysBelow("a/../b"));
  EXPECT_FALSE(disc::StaysBelow(".."));
  // The `sv` suffix keeps all three characters; as a plain C string this would end at the NUL and
  // pass as "a".
  EXPECT_FALSE(disc::StaysBelow("a\0b"sv));
}

}  // namespace
