// The Linux program end to end: the real program, real Ruffle, real movies,
// under the test X server with its window manager. A folder mapped as a
// CD-ROM drive is the disc. The probe movie reports what its calls returned
// to the movie server, whose answers tell it what to call next. Here: the
// calls, the window, downloads and folders, the call log and a load; how the
// program starts and ends is in start_test.cpp, what a disc's movies cannot
// reach in containment_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>
#include <vector>

#include "base/linux/process_table.h"
#include "tests/support/linux/program_fixture.h"

namespace {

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
  // The disc's root is the current folder, as autorun makes it on Windows.
  EXPECT_EQ(results, "[\"E:\\\\\",null,\"3\",\"1\",null,null]");

  // Initialised: maximised, without a caption, above other windows, with
  // the program's icon.
  std::string window = WaitForWindow("Lirasol");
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
  std::string window = WaitForWindow("Lirasol");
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
  // The movie is shown at the whole client size again.
  EXPECT_TRUE(Eventually([&] {
    server.Answer("stageSize\n");
    return NextReport() == std::make_pair(std::string("/index"), std::string("[\"1050x850\"]"));
  }));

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
  EXPECT_TRUE(Eventually([&] { return !NotedStarts(base / "opened").empty(); }));
  EXPECT_EQ(FirstArgument(base / "opened"), (base / "disc/sub").string());
  server.Answer("");
}

TEST_F(ProgramTest, SkipAndGotoLoadTheStartMovie) {
  WriteIndexCalls("skipSWF\n");
  StartWithDisc();
  ASSERT_EQ(NextReport(kStartTimeout).first, "/index");
  server.Answer("");
  // "start" from the current folder, the disc's root, replaces the disc's movie.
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

TEST_F(ProgramTest, TheCallLogShowsWhatTheDiscDoes) {
  fs::create_directories(base / "downloads");
  const fs::path logFile = base / "calls.log";
  WriteIndexCalls("getRunPath\ntrace:a line the movie traced\nGetFlashFiles:" + server.Origin() +
                  "/course.rar\nOpenFlashFiles:E:\\sub\nskipSWF\n");
  Start("E=cdrom:" + (base / "disc").string() + ";D=fixed:" + (base / "downloads").string(),
        {"--log=" + logFile.string()});
  ASSERT_EQ(server.NextRequest(kStartTimeout).value_or("none"), "/course.rar");
  server.Answer("archive bytes");
  ASSERT_EQ(NextReport().first, "/index");
  server.Answer("");
  ASSERT_EQ(NextReport().first, "/start");
  server.Answer("flashClose\n");
  ASSERT_TRUE(Exited());
  const std::string log = Content(logFile);
  for (const std::string& expected : std::vector<std::string>{
           std::string(" call getRunPath (arguments 0 characters) -> <string>E:\\</string>, "),
           std::string(" trace a line the movie traced\n"),
           " download " + server.Origin() + "/course.rar -> " +
               (base / "downloads/qavo.rar").string() + ": code 0, 13 bytes, ",
           " folder " + (base / "disc/sub").string() + "\n",
           " call skipSWF (arguments 0 characters) -> no reply, ",
           " load start -> " + (base / "disc/start").string() + "\n",
       }) {
    EXPECT_NE(log.find(expected), std::string::npos) << expected << "\n" << log;
  }
  // A log that cannot be written ends the program before anything starts.
  Start("", {"--log=" + (base / "no/such/folder/calls.log").string()});
  ASSERT_TRUE(Exited());
  EXPECT_EQ(exitStatus, 2);
}

// The names in a folder, blank-separated, in order.
std::string Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  std::string joined;
  for (const auto& name : names) joined += (joined.empty() ? "" : " ") + name;
  return joined;
}

TEST_F(ProgramTest, SlowDownloadsShowTheirProgressAndCanBeCancelled) {
  fs::create_directories(base / "downloads");
  const fs::path target = base / "downloads/qavo.rar";
  const fs::path logFile = base / "calls.log";
  WriteIndexCalls("cTrace:ready\n");
  setenv("TOBRIN_DOWNLOAD_STALL_SECONDS", "2", 1);
  Start("E=cdrom:" + (base / "disc").string() + ";D=fixed:" + (base / "downloads").string(),
        {"--log=" + logFile.string()});
  unsetenv("TOBRIN_DOWNLOAD_STALL_SECONDS");
  ASSERT_EQ(NextReport(kStartTimeout).first, "/index");

  // One that ends at once shows no window (the log says whether one showed).
  server.Answer("GetFlashFiles:" + server.Origin() + "/fast.rar\n");
  ASSERT_EQ(server.NextRequest(kStepTimeout).value_or("none"), "/fast.rar");
  server.Answer("fast bytes");
  ASSERT_EQ(NextReport().first, "/index");
  EXPECT_EQ(Content(target), "fast bytes");

  // A slow one shows its window; Cancel ends it as a broken connection
  // does, without a message.
  server.Answer("GetFlashFiles:" + server.Origin() + "/slow.rar\n");
  ASSERT_EQ(server.NextRequest(kStepTimeout).value_or("none"), "/slow.rar");
  server.AnswerPart("first bytes", 1 << 20);
  std::string window;
  ASSERT_TRUE(Eventually([&] { return !(window = FindWindow("Downloading")).empty(); }));
  Shell("xdotool windowactivate --sync " + window + " key Return");
  auto [movie, results] = NextReport();
  ASSERT_EQ(movie, "/index");
  EXPECT_EQ(results, "[null]");
  EXPECT_TRUE(FindWindow("tobrin").empty());
  EXPECT_TRUE(FindWindow("Downloading").empty());
  EXPECT_EQ(Content(target), "fast bytes");
  EXPECT_EQ(Names(base / "downloads"), "qavo.rar");

  // A server that falls silent is given up on, as a broken connection is.
  server.Answer("GetFlashFiles:" + server.Origin() + "/stalled.rar\n");
  ASSERT_EQ(server.NextRequest(kStepTimeout).value_or("none"), "/stalled.rar");
  server.AnswerPart("first bytes", 1 << 20);
  std::string dialog;
  ASSERT_TRUE(Eventually([&] { return !(dialog = FindWindow("tobrin")).empty(); }));
  Shell("xdotool windowactivate --sync " + dialog + " key Return");
  ASSERT_EQ(NextReport().first, "/index");
  EXPECT_EQ(Content(target), "fast bytes");
  EXPECT_EQ(Names(base / "downloads"), "qavo.rar");
  server.Answer("flashClose\n");
  EXPECT_TRUE(Exited());

  std::string log = Content(logFile);
  auto lineOf = [&](const std::string& name) {
    std::size_t at = log.find(" download " + server.Origin() + "/" + name);
    return at == std::string::npos ? "(none)" : log.substr(at, log.find('\n', at) - at);
  };
  EXPECT_NE(lineOf("fast.rar").find(": code 0, 10 bytes, "), std::string::npos) << log;
  EXPECT_EQ(lineOf("fast.rar").find("progress shown"), std::string::npos) << log;
  EXPECT_NE(lineOf("slow.rar").find(": cancelled, 11 bytes, "), std::string::npos) << log;
  EXPECT_NE(lineOf("slow.rar").find("progress shown"), std::string::npos) << log;
  EXPECT_NE(lineOf("stalled.rar").find(": broken connection (no data from the server for 2 s"),
            std::string::npos)
      << log;
}

// Load: 10,000 rounds of every kind of call (9 calls a round) in one movie,
// then 10 loads of the movie by "gotoSWF1", each with 100 more rounds; the
// movie checks every reply itself. Memory is sampled at each report, while
// the movie waits for the answer, and must stay flat after the first 1,000
// rounds.
//
// The program, which answers the calls, is judged by its steady rate of
// growth: the median of its nine steps from one checkpoint to the next,
// times nine. A leak adds to every step (200 bytes a call make 15 MiB over
// 81,000 calls, beyond kProgramGrowthBoundMiB); a one-time allocation, as
// seen now and then early in a run, adds to one.
//
// The web process runs the movie's JavaScript engine, which collects its
// garbage lazily: left to itself it grows by some 100 MiB over the 10,000
// rounds before a collection, whether the calls reach the program or are
// answered inside the page. For this test its heap is capped, so that it
// collects often; the lowest figure of the last three checkpoints against
// that of the first three then shows what stays. A leak of 600 bytes a call
// or more exceeds kWebGrowthBoundMiB.
TEST_F(ProgramTest, StaysRightAndFlatUnderLoad) {
  constexpr int kCheckpoints = 10;  // every 1,000 rounds of the first movie
  constexpr int kLoads = 10;
  constexpr long kCallsPerRound = 9;
  constexpr long kProgramGrowthBoundMiB = 12;
  constexpr long kWebGrowthBoundMiB = 24;
  constexpr char kJavaScriptHeapCap[] = "16777216";  // bytes
  for (const char* name : {"disc/index.swf", "disc/book.swf", "disc/start"}) {
    fs::copy_file(fs::path(TOBRIN_MOVIE_DIR) / "CallLoad.swf", base / name,
                  fs::copy_options::overwrite_existing);
  }
  std::ofstream(base / "disc/load.txt") << server.Origin() << "/load\n";
  errorLog = base / "stderr.log";
  setenv("JSC_gcMaxHeapSize", kJavaScriptHeapCap, 1);
  StartWithDisc();
  unsetenv("JSC_gcMaxHeapSize");

  struct Sample {
    long round, movie, ms, programKiB, webKiB;
  };
  std::vector<Sample> samples;
  for (int report = 1; report <= kCheckpoints + kLoads; ++report) {
    auto [path, json] = NextReport(report == 1 ? kStartTimeout : kStepTimeout);
    ASSERT_EQ(path, "/load") << "report " << report;
    pid_t web = WebProcessOf(pid);
    ASSERT_GT(web, 0);
    Sample sample{JsonNumber(json, "round"), JsonNumber(json, "movie"), JsonNumber(json, "ms"),
                  processes::ResidentKiB(pid), processes::ResidentKiB(web)};
    samples.push_back(sample);
    const bool checkpoint = report <= kCheckpoints;
    EXPECT_EQ(sample.round, checkpoint ? report * 1000 : 10000 + (report - kCheckpoints) * 100)
        << json;
    EXPECT_EQ(sample.movie, checkpoint ? 1 : 1 + report - kCheckpoints) << json;
    EXPECT_EQ(JsonNumber(json, "calls"), sample.round * kCallsPerRound) << json;
    EXPECT_EQ(JsonNumber(json, "wrong"), 0) << json;
    EXPECT_EQ(JsonString(json, "runPath"), "E:\\\\") << json;
    server.Answer(report == kCheckpoints + kLoads ? "flashClose" : "");
  }
  EXPECT_TRUE(Exited());

  std::printf("load: rounds  movie  calls/s  program MiB  web process MiB\n");
  long previous = 0;
  for (const Sample& s : samples) {
    double calls = double(s.round - previous) * kCallsPerRound;
    previous = s.round;
    std::printf("load: %6ld  %5ld  %7.0f  %11.1f  %15.1f\n", s.round, s.movie,
                s.ms > 0 ? calls * 1000.0 / s.ms : 0.0, s.programKiB / 1024.0, s.webKiB / 1024.0);
  }
  std::vector<long> programSteps;
  for (int i = 1; i < kCheckpoints; ++i) {
    programSteps.push_back(samples[i].programKiB - samples[i - 1].programKiB);
  }
  std::sort(programSteps.begin(), programSteps.end());
  long programGrowth = samples[kCheckpoints - 1].programKiB - samples[0].programKiB;
  long programRateGrowth = programSteps[programSteps.size() / 2] * (kCheckpoints - 1);
  // The median of three checkpoints: one of them may fall in a collection's
  // peak, or in the trough while the player window first shows (the
  // offscreen window's drawing freed before the shown window's is made).
  auto medianWeb = [&](int from) {
    std::array<long, 3> three = {samples[from].webKiB, samples[from + 1].webKiB,
                                 samples[from + 2].webKiB};
    std::sort(three.begin(), three.end());
    return three[1];
  };
  long webGrowth = medianWeb(kCheckpoints - 3) - medianWeb(0);
  std::printf(
      "load: growth from 1,000 to 10,000 rounds: program %.1f MiB (at its steady rate %.1f MiB), "
      "web process %.1f MiB (median of the last three checkpoints against the first three)\n",
      programGrowth / 1024.0, programRateGrowth / 1024.0, webGrowth / 1024.0);
  EXPECT_LT(programRateGrowth, kProgramGrowthBoundMiB * 1024);
  EXPECT_LT(webGrowth, kWebGrowthBoundMiB * 1024);

  // Every line of the log is an error but the machine's own notes: that
  // this desktop has no session bus (the web process outside its sandbox
  // says so) or no accessibility bus (inside it, where that bus is reached
  // through a proxy of the session bus), that it allows no sandbox, and that
  // it has neither a sound server nor a sound card (ALSA and OpenAL say so
  // when the page opens its audio output).
  std::ifstream log(errorLog);
  std::string errors;
  for (std::string line; std::getline(log, line);) {
    if (!line.empty() && line.find("Unable to get session D-Bus address") == std::string::npos &&
        line.find("Can't connect to a11y bus") == std::string::npos &&
        line.find("runs without its sandbox") == std::string::npos &&
        line.rfind("ALSA lib ", 0) != 0 && line.rfind("AL lib: ", 0) != 0) {
      errors += line + "\n";
    }
  }
  EXPECT_EQ(errors, "");
}

}  // namespace
