// The Linux program on the desktop as it is: a course's links to its own
// documents open in the user's applications and its programs never do, and
// a home folder that is missing or cannot be written is no reason not to
// play. The real program under the test X server, as in program_test.cpp.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/linux/program_fixture.h"

namespace {

class DesktopTest : public ProgramTest {
 protected:
  // The desktop's default application for documents, web pages and, were
  // they ever handed over, programs and launchers: a stand-in that notes
  // what it was asked to open in base/viewed, registered the way the
  // desktop finds it.
  void SetUpViewer() {
    std::ofstream(base / "data/applications/test-viewer.desktop")
        << "[Desktop Entry]\nType=Application\nName=Test viewer\nExec=env TOBRIN_STUB_LOG="
        << (base / "viewed").string() << " " << TOBRIN_ARGUMENT_RECORDER << " %f\n"
        << "MimeType=" << kViewed << "\n";
    std::ofstream list(base / "config/mimeapps.list", std::ios::app);
    std::string types = kViewed;
    for (std::size_t end; (end = types.find(';')) != std::string::npos; types.erase(0, end + 1)) {
      list << types.substr(0, end) << "=test-viewer.desktop\n";
    }
    // Nothing opens an OpenDocument text, whatever the machine has.
    list << "[Removed Associations]\n" << kUnopened << "=";
    std::istringstream registered(Shell(std::string("gio mime ") + kUnopened));
    for (std::string line; std::getline(registered, line);) {
      if (line.size() > 9 && line.compare(line.size() - 8, 8, ".desktop") == 0) {
        list << line.substr(line.find_first_not_of(" \t")) << ";";
      }
    }
    list << "\n";
  }

  // Clicks the middle of the player window once it shows.
  void Click() {
    std::string window = WaitForWindow("Lirasol");
    ASSERT_FALSE(window.empty());
    Shell("xdotool mousemove --window " + window + " 300 300 click 1");
  }

  // A folder disc of the links movie, which opens `links` (Links.hx: one
  // line for each click), and the documents and programs they name.
  fs::path MakeLinksDisc(const std::vector<std::string>& links) {
    const fs::path disc = base / "links";
    fs::create_directories(disc / "docs");
    fs::copy_file(fs::path(TOBRIN_MOVIE_DIR) / "Links.swf", disc / "index.swf");
    fs::copy_file(fs::path(TOBRIN_MOVIE_DIR) / "Links.swf", disc / "book.swf");
    std::ofstream(disc / "docs/guide.pdf") << "%PDF-1.4 the teacher's guide";
    std::ofstream(disc / "docs/sheet.odt") << "PK\x03\x04 a worksheet";
    std::ofstream(disc / "docs/page.htm") << "<html><body>a worksheet</body></html>";
    std::ofstream(disc / "setup.exe") << "MZ a program";
    std::ofstream(disc / "start.desktop") << "[Desktop Entry]\nType=Application\nExec=true\n";
    std::ofstream list(disc / "links.txt");
    list << server.Origin() << "/links\n";
    for (const std::string& link : links) list << link << "\n";
    return disc;
  }

  // The call log's lines of decided links.
  static std::size_t Decided(const std::string& said) {
    std::size_t lines = 0;
    for (std::size_t at = said.find(" link "); at != std::string::npos;
         at = said.find(" link ", at + 1)) {
      ++lines;
    }
    return lines;
  }

  static constexpr const char* kUnopened = "application/vnd.oasis.opendocument.text";
  static constexpr const char* kViewed =
      "application/pdf;text/html;application/x-ms-dos-executable;application/x-msdownload;"
      "application/x-desktop;";
};

TEST_F(DesktopTest, ACoursesDocumentsOpenInTheDesktopsApplicationsAndItsProgramsNever) {
  SetUpViewer();
  const std::vector<std::string> links = {
      "_blank docs/Guide.PDF",
      "_self docs\\page.htm",
      "_blank http://example.com/course",
      "_blank setup.exe",
      "- E:\\START.desktop",
      "_blank docs/notes.pdf",
      // Nothing opens it: the user is told once.
      "_blank docs/sheet.odt",
      "_blank docs/sheet.odt",
  };
  const fs::path disc = MakeLinksDisc(links);
  // A document that may be run where it lies is a program too; an image
  // keeps no such permission (its Joliet names, which are read, have none).
  std::ofstream(disc / "docs/notes.pdf") << "%PDF-1.4 notes";
  fs::permissions(disc / "docs/notes.pdf", fs::perms::owner_exec, fs::perm_options::add);
  const fs::path image = base / "links.iso";
  ASSERT_TRUE(MakeDiscImage(disc, image));

  for (const fs::path& played : {disc, image}) {
    SCOPED_TRACE(played.string());
    fs::remove(base / "viewed");
    fs::remove(base / "browsed");
    const fs::path log = base / (played == disc ? "folder.log" : "image.log");
    Start("", {"--log=" + log.string(), played.string()});
    ASSERT_EQ(NextReport(kStartTimeout),
              std::make_pair(std::string("/links"), std::string("ready")));
    server.Answer("");
    // Each decision is a line of the log: each link is clicked once the one
    // before is decided, so that the lines follow the clicks.
    auto decided = [&] { return Decided(Content(log)); };
    for (std::size_t i = 1; i <= links.size(); ++i) {
      Click();
      ASSERT_EQ(NextReport().second, "opened " + std::to_string(i)) << links[i - 1];
      server.Answer("");
      ASSERT_TRUE(Eventually([&] { return decided() == i; })) << links[i - 1] << "\n"
                                                              << Content(log);
      if (i == 7) {
        ASSERT_TRUE(
            Eventually([&] { return Content(log).find(" message ") != std::string::npos; }));
        // The message beside the player window, under the program's name,
        // which the user closes.
        ASSERT_FALSE(WaitForWindow("tobrin").empty()) << Shell("wmctrl -l");
        Shell("xdotool key Return");
        ASSERT_TRUE(Eventually([] { return FindWindow("tobrin").empty(); }));
      }
    }

    // The documents reach the viewer with the disc's content (out of the
    // image, as a copy), the web address the browser.
    std::vector<NotedStart> viewed = NotedStarts(base / "viewed");
    ASSERT_EQ(viewed.size(), played == disc ? 2u : 3u) << Content(base / "viewed");
    EXPECT_EQ(Content(viewed[0].at(0)), "%PDF-1.4 the teacher's guide");
    EXPECT_EQ(Content(viewed[1].at(0)), "<html><body>a worksheet</body></html>");
    EXPECT_EQ(NotedStarts(base / "browsed"),
              std::vector<NotedStart>{{"http://example.com/course"}});
    const std::string said = Content(log);
    EXPECT_NE(said.find("link refused E:\\setup.exe"), std::string::npos) << said;
    EXPECT_NE(said.find("link refused E:\\START.desktop"), std::string::npos) << said;
    EXPECT_EQ(said.find("link refused E:\\docs\\notes.pdf") != std::string::npos, played == disc)
        << said;
    const std::size_t told = said.find(" message No application on this computer opens ");
    EXPECT_NE(told, std::string::npos) << said;
    EXPECT_EQ(said.find(" message ", told + 1), std::string::npos) << said;

    Shell("wmctrl -c Lirasol");
    ASSERT_TRUE(Exited());
    // What was copied out of the image goes with the run.
    if (played == image) {
      EXPECT_FALSE(fs::exists(viewed[0].at(0))) << viewed[0].at(0);
    }
  }
}

// A button that hands out several documents at once: every link of the
// click is decided, where the web view would have opened one of them.
TEST_F(DesktopTest, FiveLinksAskedOnOneClickAreEachDecided) {
  SetUpViewer();
  const fs::path disc =
      MakeLinksDisc({"_blank docs/guide.pdf | _blank http://example.com/course | "
                     "_blank setup.exe | _self docs\\page.htm | - E:\\START.desktop"});
  const fs::path log = base / "five.log";
  Start("", {"--log=" + log.string(), disc.string()});
  ASSERT_EQ(NextReport(kStartTimeout), std::make_pair(std::string("/links"), std::string("ready")));
  server.Answer("");
  Click();
  ASSERT_EQ(NextReport().second, "opened 1");
  server.Answer("");
  ASSERT_TRUE(Eventually([&] { return Decided(Content(log)) == 5; })) << Content(log);
  ASSERT_TRUE(Eventually([&] { return NotedStarts(base / "viewed").size() == 2; }))
      << Content(base / "viewed");
  std::vector<std::string> viewed;
  for (const NotedStart& start : NotedStarts(base / "viewed"))
    viewed.push_back(Content(start.at(0)));
  std::sort(viewed.begin(), viewed.end());
  EXPECT_EQ(viewed, (std::vector<std::string>{"%PDF-1.4 the teacher's guide",
                                              "<html><body>a worksheet</body></html>"}));
  EXPECT_EQ(NotedStarts(base / "browsed"), std::vector<NotedStart>{{"http://example.com/course"}});
  const std::string said = Content(log);
  EXPECT_NE(said.find("link refused E:\\setup.exe"), std::string::npos) << said;
  EXPECT_NE(said.find("link refused E:\\START.desktop"), std::string::npos) << said;
  Shell("wmctrl -c Lirasol");
  EXPECT_TRUE(Exited());
}

// An ActionScript 2 movie's links without a window, three in its first
// frame: the web view navigates to the last only; the page hands over the
// others.
TEST_F(DesktopTest, WindowlessLinksOfOneFrameAreEachDecided) {
  SetUpViewer();
  const fs::path disc = MakeLinksDisc({});
  fs::copy_file(fs::path(TOBRIN_MOVIE_DIR) / "Avm1Links.swf", disc / "index.swf",
                fs::copy_options::overwrite_existing);
  const fs::path log = base / "windowless.log";
  Start("", {"--log=" + log.string(), disc.string()});
  ASSERT_TRUE(Eventually([&] { return Decided(Content(log)) == 3; }, kStartTimeout))
      << Content(log);
  ASSERT_TRUE(Eventually([&] { return NotedStarts(base / "viewed").size() == 2; }))
      << Content(base / "viewed");
  const std::string said = Content(log);
  EXPECT_NE(said.find("link refused E:\\setup.exe"), std::string::npos) << said;
  // The links come with the first frame, before the window shows.
  ASSERT_FALSE(WaitForWindow("Lirasol").empty());
  Shell("wmctrl -c Lirasol");
  EXPECT_TRUE(Exited());
}

// Service and kiosk accounts: a home folder that does not exist, one that
// cannot be written (root may write anywhere but /proc), and none at all.
TEST_F(DesktopTest, TheProgramPlaysWhateverTheHomeFolderIs) {
  const fs::path readOnly = base / "read-only-home";
  fs::create_directories(readOnly);
  fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
  struct Case {
    std::string home;  // "" for none
    bool progressKept;
  } cases[] = {
      {(base / "missing-home").string(), false},
      {geteuid() == 0 ? "/proc/sys" : readOnly.string(), false},
      {"", true},
  };
  WriteIndexCalls("cTrace:ready\n");
  errorLog = base / "stderr.log";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.home.empty() ? "HOME unset" : c.home);
    wrapper = {"/usr/bin/env",   "-u", "XDG_DATA_HOME",  "-u",
               "XDG_CACHE_HOME", "-u", "XDG_CONFIG_HOME"};
    if (c.home.empty()) {
      wrapper.insert(wrapper.end(), {"-u", "HOME"});
    } else {
      wrapper.push_back("HOME=" + c.home);
    }
    StartWithDisc();
    ASSERT_EQ(NextReport(kStartTimeout).first, "/index");
    server.Answer("");
    ASSERT_FALSE(WaitForWindow("Lirasol").empty());
    Shell("wmctrl -c Lirasol");
    EXPECT_TRUE(Exited());
    EXPECT_EQ(exitStatus, 0);
    const std::string said = Content(errorLog);
    EXPECT_EQ(said.find("progress in a course will not outlive this run") == std::string::npos,
              c.progressKept)
        << said;
  }
}

}  // namespace
