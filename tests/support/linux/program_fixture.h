// The Linux program end to end: what its tests share. The real program,
// real Ruffle, real movies, under the test X server with its window manager;
// a folder mapped as a CD-ROM drive is the disc. The probe movie reports what
// its calls returned to the movie server, whose answers tell it what to call
// next.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/argument_recorder.h"
#include "tests/support/disc_image_maker.h"
#include "tests/support/linux/movie_server.h"
#include "tests/support/linux/screen_pixels.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

inline constexpr auto kStartTimeout = 90s;  // a loaded two-core machine starts slowly
inline constexpr auto kStepTimeout = 30s;
inline constexpr char kSplashTitle[] = "Tobrin splash";

// Runs a shell command; what it wrote to standard output.
std::string Shell(const std::string& command);

// The whole of a file; empty when it cannot be read.
std::string Content(const fs::path& file);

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

// Takes screenshots into `screen` until `shows` holds of one, up to
// `timeout`; `screen` keeps the last one taken either way.
template <typename Shows>
bool WaitForScreen(ScreenPixels& screen, Shows shows, std::chrono::seconds timeout = kStepTimeout) {
  return Eventually(
      [&] {
        screen = ScreenPixels::Take();
        return shows(screen);
      },
      timeout);
}

// A number or a string field of the flat JSON object the load movie reports.
long JsonNumber(const std::string& json, const std::string& field);
std::string JsonString(const std::string& json, const std::string& field);

// The program's descendant that runs WebKit's web process (and so Ruffle),
// or -1: its child, or, in the sandbox, bubblewrap's.
pid_t WebProcessOf(pid_t program);

// Ids of the visible windows with exactly this title.
std::string FindWindow(const std::string& title);
// The same, once there is one: the player window shows once its first movie
// has drawn its first frame, which may be after the movie's first report.
// Empty when none shows within kStepTimeout.
std::string WaitForWindow(const std::string& title);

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
    // The playlist's "start", relative to the current folder: the disc's root.
    fs::copy_file(fs::path(TOBRIN_MOVIE_DIR) / "CallProbe.swf", base / "disc/start");
    std::ofstream(base / "disc/start.calls.txt") << "url:" << server.Origin() << "/start\n";
    // Movies that movies load by name; one with a Chinese name.
    fs::copy_file(fs::path(TOBRIN_MOVIE_DIR) / "Avm1Probe.swf", base / "disc/lesson1.swf");
    fs::create_directories(base / "disc/课程");
    fs::copy_file(fs::path(TOBRIN_MOVIE_DIR) / "Avm1Probe.swf", base / "disc/课程/第一课.swf");
    // What a movie must never read: a file of the folder the program starts in.
    std::ofstream(base / "run/secret.txt") << "secret";
    fs::create_directories(base / "bin");
    fs::create_symlink(TOBRIN_ARGUMENT_RECORDER, base / "bin/xdg-open");
    // The desktop's web browser is a stand-in too, chosen the way the
    // desktop chooses it: by the default application for web addresses.
    fs::create_directories(base / "data/applications");
    std::ofstream(base / "data/applications/test-browser.desktop")
        << "[Desktop Entry]\nType=Application\nName=Test browser\nExec=env TOBRIN_STUB_LOG="
        << (base / "browsed").string() << " " << TOBRIN_ARGUMENT_RECORDER
        << " %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\n";
    fs::create_directories(base / "config");
    std::ofstream(base / "config/mimeapps.list")
        << "[Default Applications]\nx-scheme-handler/http=test-browser.desktop\n"
           "x-scheme-handler/https=test-browser.desktop\n";
  }

  // The first argument of the first start the stand-in noted in `log`;
  // empty until it has noted one.
  static std::string FirstArgument(const fs::path& log) {
    std::vector<NotedStart> starts = NotedStarts(log);
    return starts.empty() || starts[0].empty() ? std::string() : starts[0][0];
  }

  void TearDown() override {
    // What the screen showed and the program wrote, to tell a failure from
    // outside apart.
    if (HasFailure()) {
      Shell("import -window root " +
            (fs::temp_directory_path() / "tobrin-failed-test.png").string());
      for (const auto& entry : fs::directory_iterator(base)) {
        if (entry.path().extension() != ".log") continue;
        std::printf("--- %s\n%s\n", entry.path().filename().c_str(), Content(entry.path()).c_str());
      }
    }
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    fs::remove_all(base);
  }

  // Plays `movie` (a file of TOBRIN_MOVIE_DIR) as the disc's index.swf and
  // book.swf with the call log on, and waits for the movie's report: the
  // argument of its call "NAME:" as the log shows it; nothing when none came.
  std::optional<std::string> PlayAndReadReport(const std::string& movie, const std::string& name) {
    for (const char* file : {"index.swf", "book.swf"}) {
      fs::copy_file(fs::path(TOBRIN_MOVIE_DIR) / movie, base / "disc" / file,
                    fs::copy_options::overwrite_existing);
    }
    const fs::path logFile = base / "calls.log";
    Start("E=cdrom:" + (base / "disc").string(), {"--log=" + logFile.string()});
    const std::string call = " call " + name + ":";
    std::string report;
    bool reported = Eventually(
        [&] {
          std::string log = Content(logFile);
          std::size_t at = log.find(call);
          if (at == std::string::npos) return false;
          at += call.size();
          report = log.substr(at, log.find(' ', at) - at);
          return true;
        },
        kStartTimeout);
    if (!reported) return std::nullopt;
    return report;
  }

  void WriteIndexCalls(const std::string& calls) {
    std::ofstream(base / "disc/calls.txt") << "url:" << server.Origin() << "/index\n" << calls;
  }

  // Starts the program in run/ with a drive map (none: the machine's own)
  // and its command line's arguments.
  void Start(const std::string& drives, std::vector<std::string> arguments = {}) {
    pid = fork();
    if (pid == 0) {
      if (chdir((base / "run").c_str()) != 0) _exit(127);
      if (drives.empty()) {
        unsetenv("TOBRIN_DRIVES");
      } else {
        setenv("TOBRIN_DRIVES", drives.c_str(), 1);
      }
      // The file browser is a stand-in that notes what it was asked to show.
      std::string path = (base / "bin").string() + ":" + getenv("PATH");
      setenv("PATH", path.c_str(), 1);
      setenv("TOBRIN_STUB_LOG", (base / "opened").c_str(), 1);
      setenv("LANG", "C", 1);
      for (const auto& [name, value] : environment) {
        if (value.empty()) {
          unsetenv(name.c_str());
        } else {
          setenv(name.c_str(), value.c_str(), 1);
        }
      }
      setenv("XDG_DATA_HOME", (base / "data").c_str(), 1);
      setenv("XDG_CONFIG_HOME", (base / "config").c_str(), 1);
      if (!errorLog.empty()) {
        int log = open(errorLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (log < 0 || dup2(log, STDERR_FILENO) < 0) _exit(127);
      }
      // The install test points this at an installed copy.
      const char* program = getenv("TOBRIN_TEST_PROGRAM");
      if (!program) program = TOBRIN_PROGRAM;
      std::vector<char*> argv;
      for (auto& word : wrapper) argv.push_back(word.data());
      argv.push_back(const_cast<char*>(program));
      for (auto& argument : arguments) argv.push_back(argument.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
  }
  void StartWithDisc() { Start("C=fixed:/;E=cdrom:" + (base / "disc").string()); }

  // A copy of the program's installed tree, to be broken by a test.
  fs::path CopyOfProgram() {
    const char* program = getenv("TOBRIN_TEST_PROGRAM");
    fs::path prefix = fs::path(program ? program : TOBRIN_PROGRAM).parent_path().parent_path();
    fs::copy(prefix, base / "stage", fs::copy_options::recursive);
    return base / "stage";
  }
  // Starts the copy at `stage` on the disc, as StartWithDisc starts the program.
  void StartCopyWithDisc(const fs::path& stage) {
    const char* set = getenv("TOBRIN_TEST_PROGRAM");
    const std::optional<std::string> program = set ? std::optional<std::string>(set) : std::nullopt;
    setenv("TOBRIN_TEST_PROGRAM", (stage / "bin/tobrin").c_str(), 1);
    StartWithDisc();
    if (program) {
      setenv("TOBRIN_TEST_PROGRAM", program->c_str(), 1);
    } else {
      unsetenv("TOBRIN_TEST_PROGRAM");
    }
  }

  // The next report: "/index" or "/start", then the JSON of the results.
  std::pair<std::string, std::string> NextReport(std::chrono::seconds timeout = kStepTimeout) {
    auto request = server.NextRequest(timeout);
    if (!request) return {"none", ""};
    return {request->substr(0, request->find('?')), QueryValue(*request, "r")};
  }

  bool Exited(std::chrono::seconds timeout = kStepTimeout) {
    return Eventually(
        [&] {
          int status = 0;
          if (waitpid(pid, &status, WNOHANG) != pid) return false;
          exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
          pid = -1;
          return true;
        },
        timeout);
  }

  // The disc folder as an ISO 9660 image with Joliet and Rock Ridge names.
  fs::path DiscImage() {
    fs::path image = base / "course.iso";
    EXPECT_TRUE(MakeDiscImage(base / "disc", image));
    return image;
  }

  // Where the player window's top-left corner is on the screen, once it is up.
  std::optional<std::pair<int, int>> WindowOrigin() {
    std::string window;
    if (!Eventually([&] { return !(window = FindWindow("Lirasol")).empty(); }, kStartTimeout)) {
      return std::nullopt;
    }
    std::string geometry = Geometry(window);
    std::size_t at = geometry.find("Position: ");
    int x = 0, y = 0;
    if (at == std::string::npos ||
        std::sscanf(geometry.c_str() + at, "Position: %d,%d", &x, &y) != 2) {
      return std::nullopt;
    }
    return std::make_pair(x, y);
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

  MovieServer server;
  fs::path base;
  fs::path errorLog;                 // the program's stderr goes here when set
  std::vector<std::string> wrapper;  // a program that starts the program, and its arguments
  // Set in the program's environment over the fixture's own (LANG=C); an
  // empty value unsets the variable.
  std::vector<std::pair<std::string, std::string>> environment;
  pid_t pid = -1;
  int exitStatus = -1;
};
