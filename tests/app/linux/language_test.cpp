// The Linux program speaks its user's language: the locale chooses the
// catalogue it reads (po/), and where none answers it speaks English. The real
// program under the test X server, as in start_test.cpp; what it says shows on
// standard error, and in the titles of the windows it opens.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/linux/program_fixture.h"

namespace {

struct Speaker {
  const char* name;
  std::vector<std::pair<std::string, std::string>> environment;
  bool catalogue;  // false: a copy of the program without its catalogues
  bool chinese;    // whether it should speak Chinese
};

const Speaker kSpeakers[] = {
    {"zh_CN.UTF-8", {{"LANG", "zh_CN.UTF-8"}}, true, true},
    {"C", {{"LANG", "C"}}, true, false},
    {"LANGUAGE=zh_CN:en", {{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "zh_CN:en"}}, true, true},
    {"zh_CN.UTF-8 without a catalogue", {{"LANG", "zh_CN.UTF-8"}}, false, false},
};

// What the program should say in each language.
struct Words {
  const char* usage;
  const char* notACourse;
  const char* chooserTitle;
};
constexpr Words kChinese{"用法：", "不是课程光盘：它的顶层文件夹中没有 index.swf 和 book.swf",
                         "选择课程光盘"};
constexpr Words kEnglish{"Usage: ",
                         "is not a course disc: it holds no index.swf and book.swf in its top "
                         "folder",
                         "Choose the course disc"};

class LanguageTest : public ProgramTest {
 protected:
  // The program, or its copy at `stage`.
  static fs::path ProgramFile(const std::optional<fs::path>& stage) {
    if (stage) return *stage / "bin/tobrin";
    const char* program = getenv("TOBRIN_TEST_PROGRAM");
    return program ? program : TOBRIN_PROGRAM;
  }
  // Starts the program, or the copy at `stage`, as Start does.
  void StartProgram(const std::optional<fs::path>& stage, const std::string& drives,
                    std::vector<std::string> arguments = {}) {
    const char* set = getenv("TOBRIN_TEST_PROGRAM");
    const std::optional<std::string> program = set ? std::optional<std::string>(set) : std::nullopt;
    if (stage) setenv("TOBRIN_TEST_PROGRAM", (*stage / "bin/tobrin").c_str(), 1);
    Start(drives, std::move(arguments));
    if (program) {
      setenv("TOBRIN_TEST_PROGRAM", program->c_str(), 1);
    } else {
      unsetenv("TOBRIN_TEST_PROGRAM");
    }
  }
};

TEST_F(LanguageTest, TheLocaleChoosesTheLanguageAndEnglishIsTheFallback) {
  std::optional<fs::path> withoutCatalogues;
  fs::create_directories(base / "empty");
  for (const Speaker& speaker : kSpeakers) {
    SCOPED_TRACE(speaker.name);
    const Words& words = speaker.chinese ? kChinese : kEnglish;
    environment = speaker.environment;
    environment.emplace_back("LC_ALL", "");
    std::optional<fs::path> stage;
    if (!speaker.catalogue) {
      if (!withoutCatalogues) {
        withoutCatalogues = CopyOfProgram();
        fs::remove_all(*withoutCatalogues / "share/locale");
      }
      stage = withoutCatalogues;
    }

    // The help, on standard output.
    std::string command = "env -u LC_ALL";
    for (const auto& [name, value] : speaker.environment) command += " " + name + "=" + value;
    const std::string help = Shell(command + " " + ProgramFile(stage).string() + " --help");
    EXPECT_EQ(help.rfind(words.usage, 0), 0u) << help;

    // A folder that is no course disc: told on standard error and in a
    // message box.
    errorLog = base / "stderr.log";
    StartProgram(stage, "", {(base / "empty").string()});
    std::string dialog;
    ASSERT_TRUE(
        Eventually([&] { return !(dialog = FindWindow("tobrin")).empty(); }, kStartTimeout));
    Shell("xdotool windowactivate --sync " + dialog + " key Return");
    ASSERT_TRUE(Exited());
    EXPECT_EQ(exitStatus, 2);
    const std::string said = Content(errorLog);
    EXPECT_NE(said.find(words.notACourse), std::string::npos) << said;

    // No disc in any drive: after the message, the disc chooser.
    StartProgram(stage, "C=fixed:/");
    ASSERT_TRUE(
        Eventually([&] { return !(dialog = FindWindow("tobrin")).empty(); }, kStartTimeout));
    Shell("xdotool windowactivate --sync " + dialog + " key Return");
    std::string chooser;
    ASSERT_TRUE(Eventually([&] { return !(chooser = FindWindow(words.chooserTitle)).empty(); }));
    Shell("xdotool windowactivate --sync " + chooser + " key Escape");
    EXPECT_TRUE(Exited());
  }
}

}  // namespace
