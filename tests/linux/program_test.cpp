// The Linux program end to end: the real program, real Ruffle, real movies,
// under the test X server with its window manager. A folder mapped as a
// CD-ROM drive is the disc. The probe movie reports what its calls returned
// to a loopback server, whose answers tell it what to call next.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/linux/loopback_server.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr auto kStartTimeout = 90s;  // a loaded two-core machine starts slowly
constexpr auto kStepTimeout = 30s;
constexpr char kSplashTitle[] = "Tobrin splash";

std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r")) {
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

// Waits until `test` holds, up to `timeout`.
template <typename Test>
bool Eventually(Test test, std::chrono::seconds timeout = kStepTimeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!test()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(100ms);
  }
  return true;
}

// Ids of the visible windows with exactly this title.
std::string FindWindow(const std::string& title) {
  std::string ids = Shell("xdotool search --onlyvisible --name '^" + title + "$'");
  return ids.substr(0, ids.find('\n'));
}

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tobrin-program-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    base = pattern;
    fs::create_directories(base / "disc");
    fs::create_directories(base / "run");
    fs::copy_file(fs::path(TOBRIN_MOVIE_DIR) / "CallProbe.swf", base / "disc/index.swf");
    fs::copy_file(fs::path(TOBRIN_MOVIE_DIR) / "CallProbe.swf", base / "disc/book.swf");
    // The playlist's "start", relative to the current directory.
    fs::copy_file(fs::path(TOBRIN_MOVIE_DIR) / "CallProbe.swf", base / "run/start");
    std::ofstream(base / "run/calls.txt") << "url:" << server.Origin() << "/start\n";
    std::ofstream(base / "run/Flash11.ocx") << "any image";
    fs::create_directories(base / "bin");
    std::ofstream(base / "bin/xdg-open")
        << "#!/bin/sh\nprintf '%s\\n' \"$@\" >>\"" << (base / "opened").string() << "\"\n";
    fs::permissions(base / "bin/xdg-open", fs::perms::owner_all);
  }

  void TearDown() override {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    fs::remove_all(base);
  }

  void WriteIndexCalls(const std::string& calls) {
    std::ofstream(base / "disc/calls.txt") << "url:" << server.Origin() << "/index\n" << calls;
  }

  void Start(const std::string& drives) {
    pid = fork();
    if (pid == 0) {
      if (chdir((base / "run").c_str()) != 0) _exit(127);
      setenv("TOBRIN_DRIVES", drives.c_str(), 1);
      // The file browser is a stand-in that notes what it was asked to show.
      std::string path = (base / "bin").string() + ":" + getenv("PATH");
      setenv("PATH", path.c_str(), 1);
      setenv("LANG", "C", 1);
      // The install test points this at an installed copy.
      const char* program = getenv("TOBRIN_TEST_PROGRAM");
      if (!program) program = TOBRIN_PROGRAM;
      execl(program, program, static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  void StartWithDisc() { Start("C=fixed:/;E=cdrom:" + (base / "disc").string()); }

  // The next report: "/index" or "/start", then the JSON of the results.
  std::pair<std::string, std::string> NextReport(std::chrono::seconds timeout = kStepTimeout) {
    auto request = server.NextRequest(timeout);
    if (!request) return {"none", ""};
    return {request->substr(0, request->find('?')), QueryValue(*request, "r")};
  }

  bool Exited(std::chrono::seconds timeout = kStepTimeout) {
    return Eventually(
        [&] {
          if (waitpid(pid, nullptr, WNOHANG) != pid) return false;
          pid = -1;
          return true;
        },
        timeout);
  }

  std::string Geometry(const std::string& window) {
    return Shell("xdotool getwindowgeometry " + window);
  }
  std::string WindowState(const std::string& window) {
    return Shell("xprop -id " + window + " _NET_WM_STATE _NET_FRAME_EXTENTS");
  }
  static bool Maximized(const std::string& state) {
    return state.find("_NET_WM_STATE_MAXIMIZED_VERT") != std::string::npos &&
           state.find("_NET_WM_STATE_MAXIMIZED_HORZ") != std::string::npos;
  }
  static bool Minimized(const std::string& state) {
    return state.find("_NET_WM_STATE_HIDDEN") != std::string::npos;
  }
  // Openbox gives a window with a caption a frame, and none without.
  static bool Undecorated(const std::string& state) {
    return state.find("_NET_FRAME_EXTENTS(CARDINAL) = 0, 0, 0, 0") != std::string::npos;
  }

  LoopbackServer server;
  fs::path base;
  pid_t pid = -1;
};

TEST_F(ProgramTest, PlaysTheDiscAndAnswersItsCalls) {
  WriteIndexCalls(
      "getRunPath\n"
      "setGlobal:unit-3\n"
      "getGlobal:unit\n"
      "getSWFIndexFromName:start\n"
      "noSuchCall\n"
      "cTrace:x\n");
  StartWithDisc();
  auto [movie, results] = NextReport(kStartTimeout);
  ASSERT_EQ(movie, "/index");
  EXPECT_EQ(results, "[\"" + (base / "run").string() + "\",null,\"3\",\"1\",null,null]");

  // Initialised: maximised, without a caption, above other windows, with
  // the program's icon.
  std::string window = FindWindow("Lirasol");
  ASSERT_FALSE(window.empty());
  EXPECT_NE(Shell("xprop -notype -id " + window + " 32c _NET_WM_ICON").find("= 256, 256,"),
            std::string::npos);
  EXPECT_TRUE(Eventually([&] {
    std::string state = WindowState(window);
    return Maximized(state) && Undecorated(state) &&
           state.find("_NET_WM_STATE_ABOVE") != std::string::npos;
  })) << WindowState(window);
  server.Answer("");

  // Escape belongs to the movie, which has the keyboard; the close box ends
  // the program.
  Shell("xdotool windowactivate --sync " + window + " key Escape");
  EXPECT_FALSE(Exited(2s));
  Shell("wmctrl -i -c " + window);
  EXPECT_TRUE(Exited());
}

TEST_F(ProgramTest, WindowCommandsChangeTheWindow) {
  WriteIndexCalls("cTrace:ready\n");
  StartWithDisc();
  ASSERT_EQ(NextReport(kStartTimeout).first, "/index");
  std::string window = FindWindow("Lirasol");
  ASSERT_FALSE(window.empty());

  server.Answer("normalShow\n");
  ASSERT_EQ(NextReport().first, "/index");
  EXPECT_TRUE(Eventually([&] {
    std::string state = WindowState(window);
    return !Maximized(state) && !Undecorated(state);
  })) << WindowState(window);
  // Back at its normal size.
  EXPECT_TRUE(Eventually([&] { return Geometry(window).find("1050x850") != std::string::npos; }))
      << Geometry(window);

  // Reported before the movie stops being drawn, which may pause it.
  server.Answer("windownSmall\n!report\n");
  ASSERT_EQ(NextReport().first, "/index");
  EXPECT_TRUE(Eventually([&] { return Minimized(WindowState(window)); })) << WindowState(window);
  Shell("wmctrl -i -a " + window);
  ASSERT_TRUE(Eventually([&] { return !Minimized(WindowState(window)); }));

  server.Answer("fullScreenShow\n");
  ASSERT_EQ(NextReport().first, "/index");
  EXPECT_TRUE(Eventually([&] {
    std::string state = WindowState(window);
    return Maximized(state) && Undecorated(state);
  })) << WindowState(window);

  server.Answer("flashClose\n");
  EXPECT_TRUE(Exited());
}

TEST_F(ProgramTest, DownloadsAndFoldersGoThroughTheDriveMap) {
  WriteIndexCalls("cTrace:ready\n");
  fs::create_directories(base / "downloads");
  Start("E=cdrom:" + (base / "disc").string() + ";D=fixed:" + (base / "downloads").string());
  ASSERT_EQ(NextReport(kStartTimeout).first, "/index");

  server.Answer("GetFlashFiles:" + server.Origin() + "/course.rar\nOpenFlashFiles:E:\\sub\n");
  auto download = server.NextRequest(kStepTimeout);
  ASSERT_EQ(download.value_or("none"), "/course.rar");
  server.Answer("archive bytes");
  auto [movie, results] = NextReport();
  ASSERT_EQ(movie, "/index");
  EXPECT_EQ(results, "[null,null]");
  std::ifstream stored(base / "downloads/qavo.rar");
  std::string content((std::istreambuf_iterator<char>(stored)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, "archive bytes");
  EXPECT_TRUE(Eventually([&] { return fs::exists(base / "opened"); }));
  std::ifstream opened(base / "opened");
  std::string line;
  std::getline(opened, line);
  EXPECT_EQ(line, (base / "disc/sub").string());
  server.Answer("");
}

TEST_F(ProgramTest, SkipAndGotoLoadTheStartMovie) {
  WriteIndexCalls("skipSWF\n");
  StartWithDisc();
  ASSERT_EQ(NextReport(kStartTimeout).first, "/index");
  server.Answer("");
  // "start" from the current directory replaces the disc's movie.
  auto [movie, results] = NextReport();
  ASSERT_EQ(movie, "/start");
  EXPECT_EQ(results, "[]");

  server.Answer("skipSWF\ngotoSWF1\n");
  ASSERT_EQ(NextReport().first, "/start");
  server.Answer("");
  // The first skip found the playlist's end; gotoSWF1 loads "start" again.
  ASSERT_EQ(NextReport().first, "/start");

  server.Answer("gotoSWF0\n");
  ASSERT_EQ(NextReport().first, "/start");
  server.Answer("");
  // The skip that follows finds position -1: the invalid-argument message.
  std::string dialog;
  ASSERT_TRUE(Eventually([&] { return !(dialog = FindWindow("tobrin")).empty(); }));
  Shell("xdotool windowactivate --sync " + dialog + " key Return");
  EXPECT_TRUE(Eventually([&] { return FindWindow("tobrin").empty(); }));
}

TEST_F(ProgramTest, WithoutContentTheUserIsToldAndTheProgramEnds) {
  WriteIndexCalls("cTrace:x\n");
  // The folder holds the content, but it is not a CD-ROM drive.
  Start("C=fixed:/;E=fixed:" + (base / "disc").string());
  std::string dialog;
  ASSERT_TRUE(Eventually([&] { return !(dialog = FindWindow("tobrin")).empty(); }, kStartTimeout));
  EXPECT_TRUE(FindWindow("Lirasol").empty());
  EXPECT_TRUE(FindWindow(kSplashTitle).empty());
  EXPECT_FALSE(Exited(1s));
  Shell("xdotool windowactivate --sync " + dialog + " key Return");
  EXPECT_TRUE(Exited());
}

TEST_F(ProgramTest, WithoutTheRuntimeImageTheUserIsToldAndTheProgramEnds) {
  WriteIndexCalls("cTrace:x\n");
  fs::remove(base / "run/Flash11.ocx");
  StartWithDisc();
  std::string dialog;
  ASSERT_TRUE(Eventually([&] { return !(dialog = FindWindow("tobrin")).empty(); }, kStartTimeout));
  EXPECT_TRUE(FindWindow("Lirasol").empty());
  // The splash stays up behind the message until the process ends, centred
  // on the screen's work area (all of the test server's 1920 x 1080).
  std::string splash = FindWindow(kSplashTitle);
  ASSERT_FALSE(splash.empty());
  std::string geometry = Geometry(splash);
  EXPECT_NE(geometry.find("Position: 710,480"), std::string::npos) << geometry;
  EXPECT_NE(geometry.find("Geometry: 500x120"), std::string::npos) << geometry;
  Shell("xdotool windowactivate --sync " + dialog + " key Return");
  EXPECT_TRUE(Exited());
}

}  // namespace
