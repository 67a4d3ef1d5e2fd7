// The Linux program when it cannot go on as it did: a web process that
// dies, one that keeps dying, Ruffle trapping once or again and again, a web process extension cut
// short, a host page that cannot be served, and a signal while a message waits for the user. The
// real program under the test X server, as in program_test.cpp.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "flashhost/linux/restart_policy.h"
#include "tests/support/linux/program_fixture.h"

namespace {

using Report = std::pair<std::string, std::string>;

class RecoveryTest : public ProgramTest {
 protected:
  fs::path CopyWhosePageTraps();
};

// The message box, once it is up.
std::string MessageBox() {
  std::string dialog;
  return Eventually([&] { return !(dialog = FindWindow("tobrin")).empty(); }, kStartTimeout)
             ? dialog
             : "";
}

TEST_F(RecoveryTest, AKilledWebProcessIsReplacedAndTheCourseGoesOn) {
  // The disc's movie stores a value and skips to "start", which reads it.
  WriteIndexCalls("setGlobal:unit-3\nskipSWF\n");
  std::ofstream(base / "disc/start.calls.txt")
      << "url:" << server.Origin() << "/start\ngetGlobal:unit\n";
  errorLog = base / "stderr.log";
  StartWithDisc();
  ASSERT_EQ(NextReport(kStartTimeout).first, "/index");
  server.Answer("");
  ASSERT_EQ(NextReport(), Report("/start", "[\"3\"]"));
  server.Answer("");

  const pid_t web = WebProcessOf(pid);
  ASSERT_GT(web, 0);
  kill(web, SIGKILL);
  // "start", the movie that played last, plays again in a new web process,
  // and the value the first movie stored is still there.
  ASSERT_EQ(NextReport(kStartTimeout), Report("/start", "[\"3\"]"));
  EXPECT_NE(WebProcessOf(pid), web);
  server.Answer("flashClose\n");
  ASSERT_TRUE(Exited());
  EXPECT_EQ(exitStatus, 0);
  const std::string errors = Content(errorLog);
  EXPECT_NE(errors.find("tobrin: the web process that plays the movies ended (it crashed or was "
                        "killed); a new one starts with tobrin://app/disc/E/start"),
            std::string::npos)
      << errors;
}

TEST_F(RecoveryTest, AWebProcessGrownPastItsBoundIsReplacedAtMovieSwitches) {
  // A bound every web process is past: each switch of movies gets a fresh
  // one, as many switches would with the bound the program keeps.
  WriteIndexCalls("setGlobal:unit-3\nsave:unit=4\n");
  std::ofstream(base / "disc/start.calls.txt")
      << "url:" << server.Origin() << "/start\ngetGlobal:unit\n";
  const fs::path logFile = base / "calls.log";
  setenv("TOBRIN_WEB_MEMORY_BOUND_MIB", "1", 1);
  Start("C=fixed:/;E=cdrom:" + (base / "disc").string(), {"--log=" + logFile.string()});
  unsetenv("TOBRIN_WEB_MEMORY_BOUND_MIB");
  ASSERT_EQ(NextReport(kStartTimeout), Report("/index", "[null,\"saved\"]"));
  pid_t web = WebProcessOf(pid);
  ASSERT_GT(web, 0);
  const auto fresh = Report("/start", "[\"3\"]");
  for (int round = 0; round < 3; ++round) {
    // "start", the playlist's movie, plays in a fresh web process and finds
    // the value the disc's first movie stored. The movie that asked for it
    // may or may not report the switch's call before its process goes.
    server.Answer(round == 0 ? "skipSWF\n" : "gotoSWF1\n");
    auto report = NextReport(kStartTimeout);
    if (report != fresh && report.second == "[null]") {
      server.Answer("");
      report = NextReport(kStartTimeout);
    }
    ASSERT_EQ(report, fresh) << round;
    const pid_t next = WebProcessOf(pid);
    EXPECT_NE(next, web) << round;
    web = next;
  }
  server.Answer("flashClose\n");
  ASSERT_TRUE(Exited());
  EXPECT_EQ(exitStatus, 0);
  const std::string log = Content(logFile);
  EXPECT_NE(log.find("web-process the web process holds "), std::string::npos) << log;
  EXPECT_NE(log.find(" MiB, past its bound of 1 MiB: a fresh one starts with "
                     "tobrin://app/disc/E/start"),
            std::string::npos)
      << log;
  // None of them counted as a crash: the program never gave up.
  EXPECT_EQ(log.find("is not started again"), std::string::npos) << log;
}

TEST_F(RecoveryTest, AWebProcessThatKeepsDyingIsGivenUp) {
  WriteIndexCalls("cTrace:ready\n");
  errorLog = base / "stderr.log";
  StartWithDisc();
  ASSERT_EQ(NextReport(kStartTimeout).first, "/index");
  // From here the movie reports through a call, so that no report of a web
  // process about to be killed waits at the server.
  std::ofstream(base / "disc/calls.txt") << "call:cTrace\n";
  server.Answer("");
  // Each web process is killed as soon as it has loaded the extension. (One
  // killed before it has told WebKit its process id takes the program with
  // it: WebKit aborts.)
  pid_t web = -1;
  for (int crash = 1; crash <= flashhost::kCrashesToGiveUp; ++crash) {
    pid_t next = -1;
    ASSERT_TRUE(Eventually([&] {
      next = WebProcessOf(pid);
      return next > 0 && next != web &&
             Content("/proc/" + std::to_string(next) + "/maps").find("libtobrin-calls.so") !=
                 std::string::npos;
    })) << crash;
    kill(next, SIGKILL);
    web = next;
  }
  const std::string dialog = MessageBox();
  ASSERT_FALSE(dialog.empty());
  EXPECT_EQ(WebProcessOf(pid), -1);
  Shell("xdotool windowactivate --sync " + dialog + " key Return");
  ASSERT_TRUE(Exited());
  EXPECT_EQ(exitStatus, 3);
  const std::string errors = Content(errorLog);
  EXPECT_NE(errors.find("tobrin: Tobrin has stopped playing the course: the process that plays "
                        "its movies ended 3 times within a minute, the last time because it "
                        "crashed or was killed."),
            std::string::npos)
      << errors;
}

// A copy whose page traps as Ruffle's module does when WebKit's engine fails
// it ("Out of bounds memory access", seen while Ruffle creates its renderer
// on a busy machine), as long as the test's server says "yes": the page asks
// before Ruffle starts.
fs::path RecoveryTest::CopyWhosePageTraps() {
  const fs::path stage = CopyOfProgram();
  std::ofstream(stage / "share/tobrin/host/host.js", std::ios::app)
      << "(function () { const x = new XMLHttpRequest(); x.open('GET', '" << server.Origin()
      << "/trap', false); x.send(); if (x.responseText === 'yes') throw new "
         "WebAssembly.RuntimeError('Out of bounds memory access'); })();\n";
  return stage;
}

TEST_F(RecoveryTest, ARuffleThatTrapsIsStartedAgainAndTheCourseGoesOn) {
  const fs::path stage = CopyWhosePageTraps();
  WriteIndexCalls("getRunPath\n");
  errorLog = base / "stderr.log";
  StartCopyWithDisc(stage);
  ASSERT_EQ(NextReport(kStartTimeout).first, "/trap");
  server.Answer("yes");
  ASSERT_EQ(NextReport(kStartTimeout).first, "/trap");
  server.Answer("no");
  ASSERT_EQ(NextReport(kStartTimeout).first, "/index");
  server.Answer("flashClose\n");
  ASSERT_TRUE(Exited());
  EXPECT_EQ(exitStatus, 0);
  const std::string errors = Content(errorLog);
  EXPECT_NE(errors.find("tobrin: Ruffle stopped in the page (Out of bounds memory access) and its "
                        "web process was ended; a new one starts with tobrin://app/disc/E/index"),
            std::string::npos)
      << errors;
}

TEST_F(RecoveryTest, ARuffleThatKeepsTrappingIsGivenUp) {
  const fs::path stage = CopyWhosePageTraps();
  WriteIndexCalls("getRunPath\n");
  errorLog = base / "stderr.log";
  StartCopyWithDisc(stage);
  for (int trap = 1; trap <= flashhost::kCrashesToGiveUp; ++trap) {
    ASSERT_EQ(NextReport(kStartTimeout).first, "/trap") << trap;
    server.Answer("yes");
  }
  const std::string dialog = MessageBox();
  ASSERT_FALSE(dialog.empty());
  Shell("xdotool windowactivate --sync " + dialog + " key Return");
  ASSERT_TRUE(Exited());
  EXPECT_EQ(exitStatus, 3);
  const std::string errors = Content(errorLog);
  EXPECT_NE(errors.find("the last time because Ruffle, which plays them, stopped with the error "
                        "\"Out of bounds memory access\"."),
            std::string::npos)
      << errors;
}

// An upgrade cut off while it wrote the extension leaves its first bytes:
// the library's headers, not its code and tables, which the web process
// then dies reading as it starts, every time.
TEST_F(RecoveryTest, AnExtensionCutShortIsToldAndTheProgramEnds) {
  const fs::path stage = CopyOfProgram();
  const fs::path extension = stage / "lib/tobrin/libtobrin-calls.so";
  fs::resize_file(extension, 64 * 1024);
  errorLog = base / "stderr.log";
  WriteIndexCalls("getRunPath\n");
  StartCopyWithDisc(stage);
  const std::string dialog = MessageBox();
  ASSERT_FALSE(dialog.empty());
  Shell("xdotool windowactivate --sync " + dialog + " key Return");
  ASSERT_TRUE(Exited());
  EXPECT_EQ(exitStatus, 1);
  const std::string errors = Content(errorLog);
  EXPECT_NE(errors.find("calls from the movies cannot reach the program, because its file " +
                        extension.string() + " did not load"),
            std::string::npos)
      << errors;
}

// A copy whose host page is a link to a copy of it one folder up, as a
// packager who keeps one copy of a file elsewhere might leave it. The
// start-up check reads the page through the link; the page's scheme serves
// nothing from outside the host's folder, so the web view cannot load it.
TEST_F(RecoveryTest, AHostPageThatCannotBeServedIsToldAndTheProgramEnds) {
  const fs::path stage = CopyOfProgram();
  const fs::path page = stage / "share/tobrin/host/host.html";
  fs::rename(page, stage / "share/tobrin/host.html");
  fs::create_symlink("../host.html", page);
  errorLog = base / "stderr.log";
  WriteIndexCalls("getRunPath\n");
  StartCopyWithDisc(stage);
  const std::string dialog = MessageBox();
  ASSERT_FALSE(dialog.empty());
  Shell("xdotool windowactivate --sync " + dialog + " key Return");
  ASSERT_TRUE(Exited());
  EXPECT_EQ(exitStatus, 1);
  const std::string errors = Content(errorLog);
  EXPECT_NE(errors.find("tobrin: Tobrin cannot play courseware: its page " + page.string() +
                        " cannot be loaded ("),
            std::string::npos)
      << errors;
}

TEST_F(RecoveryTest, ASignalEndsTheProgramWhileAMessageWaits) {
  // No CD-ROM drive: the message that no disc was found.
  Start("C=fixed:/");
  ASSERT_FALSE(MessageBox().empty());
  kill(pid, SIGTERM);
  // Without a disc chooser after the message.
  ASSERT_TRUE(Exited());
  EXPECT_EQ(exitStatus, 0);
}

}  // namespace
