// The Linux program end to end: typing into a movie's text field through
// an input method: the desktop's, fcitx5 with its pinyin engine, on a D-Bus
// session of the test's own; and GTK's own, which composes dead keys. The
// movie (tests/movies/ImeProbe.hx) reports its field's text, and how many
// key presses and releases it heard, each time F2 is pressed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "tests/support/linux/program_fixture.h"

namespace {

// The field's text and the number of keys the movie heard.
using Typed = std::pair<std::string, std::string>;

class TypingTest : public ProgramTest {
 protected:
  // Plays the movie and presses its field, in the middle of the stage and
  // so of the window, which gives the field the keyboard. Keys typed before
  // the movie has had the press could overtake it.
  void PressTheField() {
    std::ofstream(base / "disc/calls.txt") << "url:" << server.Origin() << "/typed\n";
    fs::copy_file(fs::path(TOBRIN_MOVIE_DIR) / "ImeProbe.swf", base / "disc/index.swf",
                  fs::copy_options::overwrite_existing);
    StartWithDisc();
    ASSERT_EQ(NextTyped(kStartTimeout).first, "ready");
    std::string window = WaitForWindow("Lirasol");
    ASSERT_FALSE(window.empty());
    // The player window shows maximised once it is up.
    ASSERT_TRUE(Eventually([&] { return Maximized(WindowState(window)); }));
    std::string geometry = Shell("xdotool getwindowgeometry --shell " + window);
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_EQ(std::sscanf(geometry.c_str(), "WINDOW=%*d X=%d Y=%d WIDTH=%d HEIGHT=%d", &x, &y,
                          &width, &height),
              4)
        << geometry;
    pressX = x + width / 2;
    pressY = y + height / 2;
    Shell("xdotool mousemove " + std::to_string(pressX) + " " + std::to_string(pressY) +
          " click 1");
    ASSERT_EQ(NextTyped().first, "pressed");
  }

  // The movie's next report.
  Typed NextTyped(std::chrono::seconds timeout = kStepTimeout) {
    auto request = server.NextRequest(timeout);
    if (!request) return {"(no report)", ""};
    server.Answer("");
    return {QueryValue(*request, "r"), QueryValue(*request, "k")};
  }

  int pressX = 0, pressY = 0;
};

// Typing through an input method on a session bus of the test's own, which
// the input method and the program share.
class SessionBusTest : public TypingTest {
 protected:
  void StartSessionBus() {
    std::string bus = Shell("dbus-daemon --session --fork --print-address=1 --print-pid=1");
    std::size_t end = bus.find('\n');
    ASSERT_NE(end, std::string::npos) << "dbus-daemon did not start";
    busPid = std::atoi(bus.c_str() + end + 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", bus.substr(0, end).c_str(), 1);
  }

  void TearDown() override {
    TypingTest::TearDown();
    if (busPid > 0) kill(busPid, SIGTERM);
  }

  pid_t busPid = -1;
};

class InputMethodTest : public SessionBusTest {
 protected:
  void SetUp() override {
    TypingTest::SetUp();
    if (Shell("command -v fcitx5 fcitx5-remote").empty() ||
        !fs::exists("/usr/share/fcitx5/inputmethod/pinyin.conf")) {
      GTEST_SKIP() << "fcitx5 with its pinyin engine is not installed (scripts/install-deps)";
    }
    ASSERT_NO_FATAL_FAILURE(StartSessionBus());

    // Pinyin is the input method that fcitx5-remote -o turns on; until then
    // keys pass as they are. No cloud, no predictions: the candidates come
    // from the dictionary alone.
    fs::path config = base / "fcitx5-config";
    fs::create_directories(config / "fcitx5/conf");
    std::ofstream(config / "fcitx5/profile")
        << "[Groups/0]\nName=Default\nDefault Layout=us\nDefaultIM=pinyin\n\n"
           "[Groups/0/Items/0]\nName=keyboard-us\nLayout=\n\n"
           "[Groups/0/Items/1]\nName=pinyin\nLayout=\n\n"
           "[GroupOrder]\n0=Default\n";
    std::ofstream(config / "fcitx5/conf/pinyin.conf")
        << "CloudPinyinEnabled=False\nPredictionEnabled=False\n";
    inputMethodPid = fork();
    if (inputMethodPid == 0) {
      setenv("XDG_CONFIG_HOME", config.c_str(), 1);
      setenv("XDG_DATA_HOME", (base / "fcitx5-data").c_str(), 1);
      int log = open((base / "fcitx5.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (log < 0 || dup2(log, STDOUT_FILENO) < 0 || dup2(log, STDERR_FILENO) < 0) _exit(127);
      execlp("fcitx5", "fcitx5", "--disable=wayland,waylandim,xim,kimpanel,notificationitem",
             nullptr);
      _exit(127);
    }
    // fcitx5 owns its name while it loads its add-ons and answers calls only
    // once they are all loaded: an answer says it is ready (state 0: no input
    // context has the keyboard yet).
    ASSERT_EQ(Shell("gdbus wait --session --timeout 60 org.fcitx.Fcitx5 && "
                    "gdbus call --session --timeout 60 --dest org.fcitx.Fcitx5 "
                    "--object-path /controller --method org.fcitx.Fcitx.Controller1.State"),
              "(0,)\n");
    setenv("GTK_IM_MODULE", "fcitx", 1);
    setenv("XMODIFIERS", "@im=fcitx", 1);
  }

  void TearDown() override {
    if (inputMethodPid > 0) {
      kill(inputMethodPid, SIGTERM);
      waitpid(inputMethodPid, nullptr, 0);
    }
    SessionBusTest::TearDown();
  }

  pid_t inputMethodPid = -1;
};

TEST_F(InputMethodTest, TheMovieGetsWhatTheInputMethodCommitsOnceAtItsField) {
  ASSERT_NO_FATAL_FAILURE(PressTheField());
  // The field's hidden text box has the keyboard: fcitx5 has a focused input
  // context, "inactive" (1).
  ASSERT_TRUE(Eventually([] { return Shell("fcitx5-remote") == "1\n"; }));

  // With the input method off, keys arrive as they are typed.
  Shell("xdotool type --delay 30 abc");
  Shell("xdotool key F2");
  EXPECT_EQ(NextTyped(), Typed("abc", "6"));

  Shell("fcitx5-remote -o");
  ASSERT_EQ(Shell("fcitx5-remote -n"), "pinyin\n");
  // While the user composes, the candidate window stands at the field
  // (where it was pressed), not at the screen's corner.
  Shell("xdotool type --delay 30 nihao");
  std::string candidates;
  ASSERT_TRUE(
      Eventually([&] { return !(candidates = FindWindow("Fcitx5 Input Window")).empty(); }));
  int popupX = -1, popupY = -1;
  std::sscanf(Shell("xdotool getwindowgeometry --shell " + candidates).c_str(),
              "WINDOW=%*d X=%d Y=%d", &popupX, &popupY);
  EXPECT_LE(std::abs(popupX - pressX), 40) << popupX << "," << popupY;
  EXPECT_GE(popupY, pressY) << popupX << "," << popupY;
  EXPECT_LE(popupY, pressY + 60) << popupX << "," << popupY;
  // Space takes the first candidate. Nothing of the composition reached the
  // movie, not even a key: only the committed text, each character a press
  // and a release, as Ruffle types text.
  Shell("xdotool key space F2");
  EXPECT_EQ(NextTyped(), Typed("你好", "4"));

  // Enter commits the letters as typed, and is no key of the movie's.
  Shell("xdotool type --delay 30 nihao");
  Shell("xdotool key Return F2");
  EXPECT_EQ(NextTyped(), Typed("nihao", "10"));

  // A press on the field being typed into keeps the input method on it.
  Shell("xdotool mousemove " + std::to_string(pressX) + " " + std::to_string(pressY) + " click 1");
  ASSERT_EQ(NextTyped().first, "pressed");
  Shell("xdotool type --delay 30 nihao");
  Shell("xdotool key space F2");
  EXPECT_EQ(NextTyped(), Typed("你好", "4"));

  // A press beside it leaves no field to type into: keys reach the movie as
  // keys, none taken by the input method.
  Shell("xdotool mousemove " + std::to_string(pressX) + " " + std::to_string(pressY - 150) +
        " click 1");
  Shell("xdotool sleep 0.5 type --delay 30 abc");
  Shell("xdotool key F2");
  EXPECT_EQ(NextTyped(), Typed("", "6"));
}

// ibus with its libpinyin engine, the other input method Chinese users have.
class IbusTest : public SessionBusTest {
 protected:
  void SetUp() override {
    TypingTest::SetUp();
    if (Shell("command -v ibus-daemon ibus").empty() ||
        !fs::exists("/usr/share/ibus/component/libpinyin.xml")) {
      GTEST_SKIP() << "ibus with its libpinyin engine is not installed (scripts/install-deps)";
    }
    ASSERT_NO_FATAL_FAILURE(StartSessionBus());
    // Its notes in a folder of the test's own; the program finds it by its
    // address.
    ibus = "XDG_CONFIG_HOME=" + (base / "ibus-config").string() + " ibus";
    Shell(ibus + "-daemon --panel=disable --xim --replace --daemonize");
    ASSERT_TRUE(Eventually([&] {
      address = Shell(ibus + " address");
      address = address.substr(0, address.find('\n'));
      return !address.empty() && address != "(null)";
    })) << "ibus-daemon did not start";
    ibus = "IBUS_ADDRESS='" + address + "' " + ibus;
    setenv("IBUS_ADDRESS", address.c_str(), 1);
    setenv("GTK_IM_MODULE", "ibus", 1);
    setenv("XMODIFIERS", "@im=ibus", 1);
  }

  void TearDown() override {
    if (!address.empty()) Shell(ibus + " exit");
    SessionBusTest::TearDown();
  }

  std::string ibus;  // the command, with the test's own daemon
  std::string address;
};

TEST_F(IbusTest, TheMovieGetsWhatIbusCommits) {
  ASSERT_NO_FATAL_FAILURE(PressTheField());
  ASSERT_TRUE(Eventually([&] {
    Shell(ibus + " engine libpinyin");
    return Shell(ibus + " engine") == "libpinyin\n";
  }));
  Shell("xdotool type --delay 30 nihao");
  Shell("xdotool key space F2");
  EXPECT_EQ(NextTyped(), Typed("你好", "4"));
}

// The test X server's keyboard with dead keys, as many European users type,
// for one test: its own layout comes back afterwards.
class DeadKeyTest : public TypingTest {
 protected:
  void SetUp() override {
    TypingTest::SetUp();
    std::string query = Shell("setxkbmap -query");
    for (const char* setting : {"rules", "model", "layout", "variant"}) {
      std::string value;
      std::size_t at = query.find(std::string(setting) + ":");
      if (at != std::string::npos) {
        at = query.find_first_not_of(' ', query.find(':', at) + 1);
        value = query.substr(at, query.find('\n', at) - at);
      }
      ownKeyboard += std::string(" -") + setting + " '" + value + "'";
    }
    // Set before the program starts, so the keys it gets already are dead
    // keys (xdotool would map one on the fly, and back before GTK read it).
    ASSERT_EQ(system("setxkbmap -layout us -variant intl"), 0);
  }
  void TearDown() override {
    TypingTest::TearDown();
    if (!ownKeyboard.empty()) Shell("setxkbmap" + ownKeyboard);
  }

  std::string ownKeyboard;
};

// GTK's own input method composes a dead key and the next letter into one
// character, showing the accent alone meanwhile: the movie gets the one
// character.
TEST_F(DeadKeyTest, ADeadKeyAndALetterTypeOneCharacter) {
  setenv("GTK_IM_MODULE", "gtk-im-context-simple", 1);
  ASSERT_NO_FATAL_FAILURE(PressTheField());
  // GTK's input method takes the keys once WebKit has told the window that a
  // text box has the focus, which may come after the movie's report of the
  // press; until then a dead key reaches the page as a bare key, which Ruffle
  // ignores. A dead key and a space compose an accent once it has them, and
  // type a space before. (The movie empties its field at each report.)
  std::string text;
  ASSERT_TRUE(Eventually([&] {
    Shell("xdotool key dead_acute space F2");
    text = NextTyped().first;
    return !text.empty() && text.back() != ' ';
  })) << text;
  Shell("xdotool key dead_acute e F2");
  EXPECT_EQ(NextTyped().first, "é");
}

}  // namespace
