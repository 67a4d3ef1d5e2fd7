#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "disc/linux/path_rules.h"

namespace {

std::string Joined(const std::vector<std::string>& names) {
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : "/") + name;
  return joined;
}

// The host page's script is held to the same table: a case that passes here
// and fails there is a drive path the two programs read apart.
TEST(DrivePathCases, EachPathLeadsToItsNames) {
  std::ifstream table(TOBRIN_DRIVE_PATH_CASES);
  ASSERT_TRUE(table) << TOBRIN_DRIVE_PATH_CASES;
  std::string line;
  int number = 0;
  int cases = 0;
  while (std::getline(table, line)) {
    ++number;
    if (!line.empty() && line[0] == '#') continue;
    const std::size_t tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << "line " << number << " has no TAB: " << line;
    ASSERT_EQ(line.find('\t', tab + 1), std::string::npos)
        << "line " << number << " has more than two columns: " << line;
    const std::string path = line.substr(0, tab);
    // The page decodes "%" after it splits a path, the links before: the
    // table holds only what both read alike.
    EXPECT_EQ(path.find('%'), std::string::npos) << "line " << number << ": " << path;
    EXPECT_EQ(Joined(disc::NamesBelowDrive(path)), line.substr(tab + 1))
        << "line " << number << ": E:" << path;
    ++cases;
  }
  EXPECT_GT(cases, 0) << TOBRIN_DRIVE_PATH_CASES << " holds no case";
}

}  // namespace
