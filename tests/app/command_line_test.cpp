/*
 * Checks how arguments become an action, a path, a log target and an error, and how the usage text
 * is worded, in English and through a caller's translation.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace {

using Action = CommandLine::Action;

TEST(CommandLine, TakesAnOptionalPathAndTheUsualOptions) {
  // A lone "--" ends the options, so the "--log" after it is a path, while "--log" after a path is
  // still an option. An empty path or an empty name after "--log=" is a usage error.
  struct Case {
    std::vector<std::string> arguments;
    Action action;
    const char* path;           // null: none
    const char* log = nullptr;  // null: none; "": standard error
  } cases[] = {
      {{"--log"}, Action::kPlay, nullptr, ""},
      {{"--log=/tmp/calls.log", "course.iso"}, Action::kPlay, "course.iso", "/tmp/calls.log"},
      {{"course.iso", "--log"}, Action::kPlay, "course.iso", ""},
      {{"--", "--log"}, Action::kPlay, "--log"},
      {{"--log="}, Action::kUsageError, nullptr},
      {{"--logfile"}, Action::kUsageError, nullptr},
      {{}, Action::kPlay, nullptr},
      {{"/media/course.iso"}, Action::kPlay, "/media/course.iso"},
      {{"课程 光盘"}, Action::kPlay, "课程 光盘"},
      {{"--", "-course.iso"}, Action::kPlay, "-course.iso"},
      {{"-"}, Action::kPlay, "-"},
      {{"--help"}, Action::kHelp, nullptr},
      {{"-h"}, Action::kHelp, nullptr},
      {{"disc", "--version"}, Action::kVersion, nullptr},
      {{"--frobnicate"}, Action::kUsageError, nullptr},
      {{"-x", "disc"}, Action::kUsageError, nullptr},
      {{"one", "two"}, Action::kUsageError, nullptr},
      {{""}, Action::kUsageError, nullptr},
  };
  for (const auto& c : cases) {
    CommandLine line = ParseCommandLine(c.arguments);
    std::string shown = c.arguments.empty() ? "(none)" : c.arguments[0];
    EXPECT_EQ(line.action, c.action) << shown;
    // Path and log are compared for kPlay alone, so the null path in the row {"disc", "--version"}
    // claims nothing about "disc".
    if (c.action == Action::kPlay) {
      EXPECT_EQ(line.path.value_or("(none)"), c.path ? c.path : "(none)") << shown;
      // The "(none)" placeholder keeps an absent log apart from an empty one: a bare "--log" must
      // give "", not no value.
      EXPECT_EQ(line.log.value_or("(none)"), c.log ? c.log : "(none)") << shown;
    }
    // An error text must be present for usage errors and absent for every other action.
    EXPECT_EQ(line.error.empty(), c.action != Action::kUsageError) << shown;
  }
}

TEST(CommandLine, HelpNamesTheProgramAndItsPath) {
  std::string help = UsageText("tobrin");
  // Searching backwards from position 0 can match only at the start, so this is a prefix check.
  EXPECT_EQ(help.rfind("Usage: tobrin [--log[=FILE]] [PATH]\n", 0), 0u) << help;
  EXPECT_NE(help.find("--log=FILE"), std::string::npos);
  EXPECT_NE(help.find("--version"), std::string::npos);
}

TEST(CommandLine, SaysWhatItSaysThroughTheCallersTranslation) {
  // The Linux program's catalogue, as a stand-in: a name goes where %s is.
  const Translate translate = [](const char* english) {
    return std::string_view(english).rfind("Usage", 0) == 0 ? "用法：%s [路径]\n" : "未知选项 %s";
  };
  EXPECT_EQ(UsageText("tobrin", translate), "用法：tobrin [路径]\n");
  EXPECT_EQ(ParseCommandLine({"--frobnicate"}, translate).error, "未知选项 --frobnicate");
}

}  // namespace
