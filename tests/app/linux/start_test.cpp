// How the Linux program starts and ends: without content or with a path on
// its command line, without its own files, WebGL or call extension, and on a
// signal. The real program under the test X server, as in program_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>
#include <vector>

#include "tests/support/linux/program_fixture.h"

namespace {

// Whether a window with exactly this title is mapped. xdotool gives up when
// a window goes while it walks the tree (as one of GTK's may): then it asks
// again, so that a window that is there is never missed.
bool Mapped(const std::string& title) {
  while (true) {
    std::string out = Shell("{ xdotool search --onlyvisible --name '^" + title + "$' 2>&1; }");
    if (out.find("X Error") == std::string::npos) return !out.empty();
  }
}

TEST_F(ProgramTest, TheSplashStaysUntilTheFirstFrameIsDrawnThenThePlayerWindowShows) {
  // A still page whose first frame makes one call: the call log says when
  // the frame ran.
  fs::copy_file(fs::path(TOBRIN_MOVIE_DIR) / "FirstFrame.swf", base / "disc/index.swf",
                fs::copy_options::overwrite_existing);
  const fs::path calls = base / "calls.log";
  Start("C=fixed:/;E=cdrom:" + (base / "disc").string(), {"--log=" + calls.string()});
  // What the X server shows, looked at over and over: the splash is up from
  // its first sight until the player window is mapped, and the window is
  // mapped only once the first frame has run.
  bool splashSeen = false;
  bool frameRan = false;
  std::string player;
  const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
  while (player.empty() && std::chrono::steady_clock::now() < deadline) {
    const bool splashUp = Mapped(kSplashTitle);
    if (Mapped("Lirasol")) player = FindWindow("Lirasol");
    ASSERT_FALSE(splashSeen && !splashUp && player.empty()) << "the splash went before the window";
    splashSeen = splashSeen || splashUp;
    // Read after the window was looked for, so that a window mapped just
    // after the frame never looks early; one mapped before it is seen
    // without the call.
    frameRan = Content(calls).find(" call getRunPath ") != std::string::npos;
    ASSERT_TRUE(frameRan || player.empty()) << "the window showed before the first frame ran";
  }
  ASSERT_FALSE(player.empty());
  EXPECT_TRUE(splashSeen);
  EXPECT_TRUE(Eventually([&] { return Maximized(WindowState(player)); })) << WindowState(player);
  EXPECT_TRUE(Eventually([] { return FindWindow(kSplashTitle).empty(); }));
  Shell("wmctrl -i -c " + player);
  EXPECT_TRUE(Exited());
}

TEST_F(ProgramTest, WithoutContentTheUserIsToldAndMayChooseTheDisc) {
  WriteIndexCalls("getRunPath\n");
  const fs::path image = DiscImage();
  // The folder holds the content, but it is not a CD-ROM drive.
  for (bool choose : {false, true}) {
    Start("C=fixed:/;F=fixed:" + (base / "disc").string());
    std::string dialog;
    ASSERT_TRUE(
        Eventually([&] { return !(dialog = FindWindow("tobrin")).empty(); }, kStartTimeout));
    EXPECT_TRUE(FindWindow("Lirasol").empty());
    EXPECT_TRUE(FindWindow(kSplashTitle).empty());
    EXPECT_FALSE(Exited(1s));
    Shell("xdotool windowactivate --sync " + dialog + " key Return");
    // Then the file chooser offers to pick the disc: an image or a folder.
    std::string chooser;
    ASSERT_TRUE(
        Eventually([&] { return !(chooser = FindWindow("Choose the course disc")).empty(); }));
    if (!choose) {
      Shell("xdotool windowactivate --sync " + chooser + " key Escape");
      EXPECT_TRUE(Exited());
      continue;
    }
    Shell("xdotool windowactivate --sync " + chooser + " key ctrl+l sleep 0.5 type --delay 20 '" +
          image.string() + "'");
    Shell("xdotool sleep 0.5 key Return");
    auto [movie, results] = NextReport(kStartTimeout);
    EXPECT_EQ(movie, "/index");
    EXPECT_EQ(results, "[\"E:\\\\\"]");
    server.Answer("");
    Shell("wmctrl -i -c " + WaitForWindow("Lirasol"));
    EXPECT_TRUE(Exited());
  }
}

TEST_F(ProgramTest, PlaysADiscImageOrFolderGivenOnTheCommandLine) {
  WriteIndexCalls("getRunPath\nload:E:\\lesson1.swf\nload:课程/第一课.swf\nload:e:/missing.swf\n");
  const fs::path image = DiscImage();
  for (const fs::path& disc : {image, base / "disc"}) {
    // No drive map: the machine's own, without a disc; the path is drive E:.
    Start("", {disc.string()});
    auto [movie, results] = NextReport(kStartTimeout);
    ASSERT_EQ(movie, "/index") << disc;
    EXPECT_EQ(results, "[\"E:\\\\\",\"loaded\",\"loaded\",\"failed\"]") << disc;
    // ".." stops at the disc's root; the folder the program started in is
    // not served; "start" comes from the disc.
    server.Answer("load:E:\\..\\lesson1.swf\nload:" + (base / "run/secret.txt").string() +
                  "\nskipSWF\n");
    std::tie(movie, results) = NextReport();
    EXPECT_EQ(results, "[\"loaded\",\"failed\",null]") << disc;
    server.Answer("");
    std::tie(movie, results) = NextReport();
    EXPECT_EQ(movie, "/start") << disc;
    // A folder inside an image is shown as the folder that holds the image.
    fs::remove(base / "opened");
    server.Answer("OpenFlashFiles:E:\\课程\n");
    EXPECT_EQ(NextReport().first, "/start");
    EXPECT_TRUE(Eventually([&] { return !NotedStarts(base / "opened").empty(); }));
    EXPECT_EQ(FirstArgument(base / "opened"), (disc == image ? base : base / "disc/课程").string())
        << disc;
    server.Answer("");
    // The close box: a movie's "flashClose" would report once more after it.
    Shell("wmctrl -i -c " + WaitForWindow("Lirasol"));
    ASSERT_TRUE(Exited());
    EXPECT_EQ(exitStatus, 0);
  }
}

// A movie opened from the file manager: the disc it lies on plays, with that
// movie first and the disc as drive E:; a movie on no disc plays alone, its
// folder drive E:. The extension in any case.
TEST_F(ProgramTest, AMovieGivenOnTheCommandLinePlaysFirstFromItsDisc) {
  struct Case {
    fs::path movie;
    const char* path;  // as given, from the folder the program starts in
    const char* report;
    const char* results;
  } cases[] = {
      {base / "disc/lessons/Child.SWF", "../disc/lessons/Child.SWF", "/child",
       R"(["E:\\","file:///E|/lessons/Child.SWF"])"},
      {base / "loose/Alone.swf", "../loose/Alone.swf", "/alone",
       R"(["E:\\","file:///E|/Alone.swf"])"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    fs::create_directories(c.movie.parent_path());
    fs::copy_file(fs::path(TOBRIN_MOVIE_DIR) / "CallProbe.swf", c.movie);
    std::ofstream(c.movie.string() + ".calls.txt")
        << "url:" << server.Origin() << c.report << "\ngetRunPath\nurl\n";
    Start("", {c.path});
    auto [movie, results] = NextReport(kStartTimeout);
    EXPECT_EQ(movie, c.report);
    EXPECT_EQ(results, c.results);
    server.Answer("");
    Shell("wmctrl -i -c " + WaitForWindow("Lirasol"));
    ASSERT_TRUE(Exited());
    EXPECT_EQ(exitStatus, 0);
  }
}

TEST_F(ProgramTest, APathThatIsNoDiscIsToldAndEndsWithStatus2) {
  std::ofstream(base / "plain.txt") << "not a disc";
  std::ofstream(base / "broken.iso") << std::string(64 * 1024, 'x');
  fs::create_directories(base / "empty");
  for (const fs::path& path :
       {base / "missing.iso", base / "plain.txt", base / "broken.iso", base / "empty"}) {
    errorLog = base / "stderr.log";
    Start("", {path.string()});
    std::string dialog;
    ASSERT_TRUE(Eventually([&] { return !(dialog = FindWindow("tobrin")).empty(); }, kStartTimeout))
        << path;
    EXPECT_TRUE(FindWindow("Lirasol").empty());
    Shell("xdotool windowactivate --sync " + dialog + " key Return");
    ASSERT_TRUE(Exited()) << path;
    EXPECT_EQ(exitStatus, 2) << path;
    // The program's own line; GTK's and the accessibility bus's warnings may
    // come before it, as the web view starts beside the disc search.
    std::ifstream log(errorLog);
    std::string line;
    bool told = false;
    while (!told && std::getline(log, line)) told = line.rfind("tobrin: ", 0) == 0;
    EXPECT_EQ(line.rfind("tobrin: " + path.string(), 0), 0u) << line;
  }
}

TEST_F(ProgramTest, WithoutRufflesFilesTheUserIsToldAndTheProgramEnds) {
  // A copy of the program whose Ruffle lost its script.
  const fs::path stage = CopyOfProgram();
  fs::remove(stage / "share/tobrin/host/ruffle/ruffle.js");
  errorLog = base / "stderr.log";
  StartCopyWithDisc(stage);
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
  EXPECT_EQ(exitStatus, 1);
  const std::string text = Content(errorLog);
  EXPECT_NE(text.find("ruffle/ruffle.js is missing"), std::string::npos) << text;
}

// The folder of the call socket of a run: "tobrin-PID-XXXXXX" in the
// temporary folder; empty when there is none.
fs::path SocketFolderOf(pid_t process) {
  const char* tmp = getenv("TMPDIR");
  std::string prefix = "tobrin-" + std::to_string(process) + "-";
  for (const auto& entry : fs::directory_iterator(tmp && *tmp ? tmp : "/tmp")) {
    if (entry.path().filename().string().rfind(prefix, 0) == 0) return entry.path();
  }
  return {};
}

bool Gone(pid_t process) {
  std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  std::size_t close = line.rfind(')');
  return close != std::string::npos && line.compare(close + 2, 1, "Z") == 0;
}

TEST_F(ProgramTest, SignalsEndTheRunCleanlyAndLeftoversOfDeadRunsGo) {
  const char* tmpEnv = getenv("TMPDIR");
  const fs::path tmp = tmpEnv && *tmpEnv ? tmpEnv : "/tmp";
  // A run that died without its exit step left its folder; a running one
  // and a look-alike name keep theirs.
  pid_t dead = fork();
  if (dead == 0) _exit(0);
  waitpid(dead, nullptr, 0);
  const fs::path leftover = tmp / ("tobrin-" + std::to_string(dead) + "-Ab1Cd2");
  const fs::path running = tmp / ("tobrin-" + std::to_string(getpid()) + "-Ab1Cd2");
  const fs::path lookAlike = tmp / ("tobrin-" + std::to_string(dead) + "-Ab1");
  for (const fs::path& folder : {leftover, running, lookAlike}) {
    fs::create_directories(folder);
    std::ofstream(folder / "calls") << "";
  }
  // So did the documents it copied out of a disc image, in the program's cache.
  const char* cacheEnv = getenv("XDG_CACHE_HOME");
  const fs::path cache =
      cacheEnv && *cacheEnv ? fs::path(cacheEnv) : fs::path(getenv("HOME")) / ".cache";
  const fs::path copies = cache / "tobrin/documents" / ("run-" + std::to_string(dead) + "-Ab1Cd2");
  fs::create_directories(copies / "E/docs");
  std::ofstream(copies / "E/docs/guide.pdf") << "%PDF";
  WriteIndexCalls("getRunPath\n");
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    StartWithDisc();
    ASSERT_EQ(NextReport(kStartTimeout).first, "/index") << signal;
    EXPECT_FALSE(fs::exists(leftover)) << signal;
    EXPECT_FALSE(fs::exists(copies)) << signal;
    EXPECT_TRUE(fs::exists(running / "calls")) << signal;
    EXPECT_TRUE(fs::exists(lookAlike / "calls")) << signal;
    const fs::path own = SocketFolderOf(pid);
    EXPECT_FALSE(own.empty()) << signal;
    const pid_t web = WebProcessOf(pid);
    ASSERT_GT(web, 0) << signal;
    server.Answer("");
    kill(pid, signal);
    ASSERT_TRUE(Exited()) << signal;
    // The exit step ran: status 0, no folder left, no web process.
    EXPECT_EQ(exitStatus, 0) << signal;
    EXPECT_FALSE(fs::exists(own)) << own << " " << signal;
    EXPECT_TRUE(Eventually([&] { return Gone(web); })) << signal;
  }
  fs::remove_all(running);
  fs::remove_all(lookAlike);
}

TEST_F(ProgramTest, WithoutWebGlTheMoviesPlayAndTheUserIsToldOnce) {
  // A copy of the program whose web view gets no WebGL or WebGPU context, as
  // on a machine without Mesa's drivers: a script ahead of the host's, from
  // the one folder besides the host's that the page takes scripts from.
  const fs::path stage = CopyOfProgram();
  const fs::path host = stage / "share/tobrin/host";
  std::ofstream(host / "ruffle/no-webgl.js")
      << "const getContext = HTMLCanvasElement.prototype.getContext;\n"
         "HTMLCanvasElement.prototype.getContext = function (type) {\n"
         "  if (/^(webgl|webgl2|webgpu)$/.test(type)) return null;\n"
         "  return getContext.apply(this, arguments);\n"
         "};\n";
  std::string page = Content(host / "host.html");
  const std::string hostScript = "<script type=\"module\" src=\"host.js\"></script>";
  ASSERT_NE(page.find(hostScript), std::string::npos);
  page.replace(page.find(hostScript), 0, "<script src=\"ruffle/no-webgl.js\"></script>");
  std::ofstream(host / "host.html", std::ios::trunc) << page;

  errorLog = base / "stderr.log";
  WriteIndexCalls("skipSWF\n");
  StartCopyWithDisc(stage);
  ASSERT_EQ(NextReport(kStartTimeout).first, "/index");
  server.Answer("");
  // A second movie in the same page is not told again.
  ASSERT_EQ(NextReport().first, "/start");
  server.Answer("flashClose\n");
  ASSERT_EQ(NextReport().first, "/start");
  server.Answer("");
  ASSERT_TRUE(Exited());
  EXPECT_EQ(exitStatus, 0);
  const std::string text = Content(errorLog);
  const std::string note = "tobrin: the web view cannot start WebGL 2, so movies are drawn without";
  std::size_t first = text.find(note);
  EXPECT_NE(first, std::string::npos) << text;
  EXPECT_EQ(text.find(note, first + 1), std::string::npos) << text;
}

TEST_F(ProgramTest, ABrokenCallExtensionIsToldAndTheProgramEnds) {
  // A copy of the program whose web process extension is no library.
  const fs::path stage = CopyOfProgram();
  fs::remove(stage / "lib/tobrin/libtobrin-calls.so");
  std::ofstream(stage / "lib/tobrin/libtobrin-calls.so") << "not a library";
  errorLog = base / "stderr.log";
  WriteIndexCalls("getRunPath\n");
  StartCopyWithDisc(stage);
  std::string dialog;
  ASSERT_TRUE(Eventually([&] { return !(dialog = FindWindow("tobrin")).empty(); }, kStartTimeout));
  Shell("xdotool windowactivate --sync " + dialog + " key Return");
  ASSERT_TRUE(Exited());
  EXPECT_EQ(exitStatus, 1);
  const std::string text = Content(errorLog);
  EXPECT_NE(text.find("calls from the movies cannot reach the program"), std::string::npos) << text;
  EXPECT_NE(text.find((stage / "lib/tobrin/libtobrin-calls.so").string()), std::string::npos)
      << text;
}

}  // namespace
