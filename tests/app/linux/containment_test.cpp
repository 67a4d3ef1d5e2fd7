// What a disc's movies cannot reach in the Linux program: links go to the
// desktop's browser or nowhere, no script of a movie's runs in the host page,
// and the web process runs in its sandbox where the machine allows one. The
// real program under the test X server, as in program_test.cpp.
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

TEST_F(ProgramTest, LinksGoToTheBrowserAndThePlayerStays) {
  WriteIndexCalls("cTrace:ready\n");
  StartWithDisc();
  ASSERT_EQ(NextReport(kStartTimeout).first, "/index");

  // Had the page followed a link in its own window, the server would see
  // "/away" next, or nothing at all. A link the web view has not yet taken
  // up is dropped for the next one, as in a browser: the one asserted
  // comes last.
  for (std::string link : {std::string("_self start"), std::string("_self file:///etc/passwd"),
                           "_self " + server.Origin() + "/away?a=1",
                           std::string("_blank https://example.com/x?b=2")}) {
    server.Answer("link:" + link + "\n!report\n");
    ASSERT_EQ(NextReport().first, "/index") << link;
  }
  server.Answer("getSWFIndexFromName:start\n");
  EXPECT_EQ(NextReport(), std::make_pair(std::string("/index"), std::string("[\"1\"]")));

  // A link in a new window reaches the browser; nothing but web addresses
  // ever does. (The link in the movie's own window may be dropped for the
  // next: its arrival is not asserted.)
  const NotedStart self{server.Origin() + "/away?a=1"};
  const NotedStart blank{"https://example.com/x?b=2"};
  EXPECT_TRUE(Eventually([&] {
    std::vector<NotedStart> browsed = NotedStarts(base / "browsed");
    return browsed == std::vector<NotedStart>{self, blank} ||
           browsed == std::vector<NotedStart>{blank};
  })) << Content(base / "browsed");
}

// A hostile movie's links: "javascript:" addresses in every window, and the
// host page itself, which would reload it. Had a script run, it would have
// asked the server for "/ran" and put its own call function in place of the
// program's, whose answer the movie's next call shows; had the page
// reloaded, the movie would be gone and report nothing.
TEST_F(ProgramTest, HostileLinksRunNoScriptAndThePlayerStays) {
  WriteIndexCalls("cTrace:ready\n");
  StartWithDisc();
  ASSERT_EQ(NextReport(kStartTimeout).first, "/index");

  struct Link {
    std::string target, url;
  };
  std::vector<Link> links;
  for (std::string target : {"_self", "_top", "_parent", "-", "_blank", "lesson"}) {
    links.push_back({target, "javascript:(function(){fetch('" + server.Origin() +
                                 "/ran?t=" + target +
                                 "');window.tobrinCall=function(){return'<string>ran</string>'};"
                                 "})()"});
    links.push_back({target,
                     "javascript:void(window.tobrinCall=function(){return'<string>ran"
                     "</string>'})"});
  }
  for (std::string target : {"_self", "_top", "-"}) {
    links.push_back({target, "tobrin://app/host.html?calls=page"});
    links.push_back({target, "tobrin://app/host.html"});
  }
  for (const Link& link : links) {
    SCOPED_TRACE(link.target + " " + link.url);
    server.Answer("link:" + link.target + " " + link.url + "\n!report\n");
    ASSERT_EQ(NextReport().first, "/index");
    server.Answer("getSWFIndexFromName:start\n");
    ASSERT_EQ(NextReport(), std::make_pair(std::string("/index"), std::string("[\"1\"]")));
  }
  server.Answer("");
}

// Where the machine lets bubblewrap start, the web process that runs the
// movies sees, of the program's files, the host's and the disc's, but not
// the folder the program runs in; elsewhere the program says so and plays.
TEST_F(ProgramTest, TheWebProcessRunsInItsSandbox) {
  WriteIndexCalls("getSWFIndexFromName:start\n");
  errorLog = base / "stderr.log";
  StartWithDisc();
  ASSERT_EQ(NextReport(kStartTimeout),
            std::make_pair(std::string("/index"), std::string("[\"1\"]")));
  const std::string errors = Content(errorLog);
  std::size_t told = errors.find("without its sandbox");
  if (told != std::string::npos) {
    EXPECT_EQ(errors.find("without its sandbox", told + std::strlen("without its sandbox")),
              std::string::npos)
        << errors;
    server.Answer("");
    GTEST_SKIP() << "the machine allows no sandbox: " << errors;
  }
  pid_t web = WebProcessOf(pid);
  ASSERT_GT(web, 0);
  const std::string proc = "/proc/" + std::to_string(web);
  for (const char* space : {"mnt", "net", "pid"}) {
    EXPECT_NE(fs::read_symlink(proc + "/ns/" + space),
              fs::read_symlink(std::string("/proc/self/ns/") + space))
        << space;
  }
  // Its root as it sees it: the disc and the host's files, not the user's.
  const fs::path root = proc + "/root";
  EXPECT_TRUE(fs::exists(root / fs::relative(base / "disc/index.swf", "/")));
  const char* installed = getenv("TOBRIN_TEST_PROGRAM");
  fs::path program =
      fs::canonical(installed ? installed : TOBRIN_PROGRAM).parent_path().parent_path();
  EXPECT_TRUE(fs::exists(root / fs::relative(program / "share/tobrin/host/host.js", "/")));
  EXPECT_FALSE(fs::exists(root / fs::relative(base / "run/secret.txt", "/")));
  EXPECT_FALSE(fs::exists(root / fs::relative(base / "run", "/")));
  server.Answer("getGlobal:none\n");
  EXPECT_EQ(NextReport(), std::make_pair(std::string("/index"), std::string("[null]")));
  server.Answer("");
}

// A machine that allows no user namespaces, as some containers: the program
// runs inside bubblewrap that forbids them, as a user, so bubblewrap cannot
// set up the web process's sandbox. The movie plays as before, and the
// program says why once.
TEST_F(ProgramTest, WithoutASandboxThePlayerPlaysAndSaysSoOnce) {
  wrapper = {"/usr/bin/bwrap",
             "--die-with-parent",
             "--unshare-user",
             "--uid",
             "1000",
             "--gid",
             "1000",
             "--disable-userns",
             "--bind",
             "/",
             "/",
             "--dev-bind",
             "/dev",
             "/dev",
             "--"};
  std::string words;
  for (const auto& word : wrapper) words += word + " ";
  if (Shell(words + "sh -c 'echo started'") != "started\n") {
    GTEST_SKIP() << "bubblewrap cannot run the program without user namespaces here";
  }
  WriteIndexCalls("getSWFIndexFromName:start\n");
  errorLog = base / "stderr.log";
  StartWithDisc();
  ASSERT_EQ(NextReport(kStartTimeout),
            std::make_pair(std::string("/index"), std::string("[\"1\"]")));
  server.Answer("getGlobal:none\n");
  EXPECT_EQ(NextReport(), std::make_pair(std::string("/index"), std::string("[null]")));
  server.Answer("flashClose\n");
  EXPECT_TRUE(Exited());
  EXPECT_EQ(exitStatus, 0);
  const std::string errors = Content(errorLog);
  const std::string note = "tobrin: the web view runs without its sandbox: ";
  std::size_t told = errors.find(note);
  ASSERT_NE(told, std::string::npos) << errors;
  EXPECT_EQ(errors.find("without its sandbox", told + note.size()), std::string::npos) << errors;
}

}  // namespace
