/*
 * Drives the player's core logic through a window that only records what it is told to do. Movie
 * calls go in through DispatchCall, which may return a reply and may post a skip command; the
 * command does its work only once it is served from the queue, by ServeQueue here. The tests then
 * compare the recorded steps, mostly as a whole log, so a changed order fails as well as a missing
 * step. Playlist position and stored globals live in the player, which each test creates anew.
 */
#include "player/player_core.h"

#include <gtest/gtest.h>

#include <climits>
#include <deque>
#include <set>

#include "base/text.h"
#include "player/invalid_argument_error.h"

namespace {

// A player window that records its window-system steps, with a queue for the
// commands the movie's calls post.
class RecordingPlayer : public PlayerCore {
 public:
  std::vector<std::string> steps;
  std::deque<std::uint32_t> posted;
  // Set by CreateFlashControl and reported by HasFlashControl, so the core sees the control exist
  // from that step on.
  bool flashControl = false;
  // With the 1920x1080 screen below, this puts the full-screen control at -515,-218 in client
  // coordinates.
  Point clientOrigin{515, 218};

  // Notes a reply DispatchCall returned among the steps, where the window
  // would send it on.
  void KeepReply(const std::optional<std::u16string>& reply) {
    if (reply) steps.push_back("reply " + text::Utf16ToUtf8(*reply));
  }

  // Serves the posted skip commands as the window's message loop would;
  // returns the messages raised, as the window layer would show them.
  std::vector<std::string> ServeQueue() {
    std::vector<std::string> shown;
    while (!posted.empty()) {
      // Taken off before it is served: a command that throws would otherwise stay in front and the
      // loop would not end. The id is not looked at, as every posted command is served as a skip.
      posted.pop_front();
      try {
        OnSkip();
      } catch (const InvalidArgumentError& e) {
        shown.push_back(e.what());
      }
    }
    return shown;
  }

  void SetCaptionStyle(bool on) override { steps.push_back(on ? "caption on" : "caption off"); }
  void SendSysCommand(std::uint32_t code) override {
    steps.push_back("syscommand " + std::to_string(code));
  }
  void CancelWindow() override { steps.push_back("cancel"); }
  std::optional<std::u16string> QueryCurrentDirectory() override { return std::nullopt; }
  void PostCommand(std::uint32_t id) override { posted.push_back(id); }
  void OpenFolder(std::u16string_view) override {}
  std::int32_t DownloadFile(std::u16string_view, std::u16string_view) override { return 0; }

 protected:
  void SetWindowTitle(std::u16string_view title) override {
    steps.push_back("title " + text::Utf16ToUtf8(title));
  }
  void SetWindowIcons() override { steps.push_back("icons"); }
  void PlaceWindow(const Rect& r) override {
    steps.push_back("place " + std::to_string(r.left) + "," + std::to_string(r.top) + " " +
                    std::to_string(r.Width()) + "x" + std::to_string(r.Height()));
  }
  std::int32_t ScreenWidth() override { return 1920; }
  std::int32_t ScreenHeight() override { return 1080; }
  Point ClientOrigin() override { return clientOrigin; }
  void ShowNoContentMessage(std::u16string_view text) override {
    steps.push_back("message " + text::Utf16ToUtf8(text));
  }
  void ShowErrorMessage(std::u16string_view text) override {
    steps.push_back("error " + text::Utf16ToUtf8(text));
  }
  void HideSkipButton() override { steps.push_back("hide skip"); }
  void CreateFlashControl(const Rect& r) override {
    flashControl = true;
    steps.push_back("create flash " + std::to_string(r.left) + "," + std::to_string(r.top) + " " +
                    std::to_string(r.Width()) + "x" + std::to_string(r.Height()));
  }
  bool HasFlashControl() const override { return flashControl; }
  void MoveFlashControl(const Rect& r) override {
    steps.push_back("move flash " + std::to_string(r.left) + "," + std::to_string(r.top) + " " +
                    std::to_string(r.Width()) + "x" + std::to_string(r.Height()));
  }
  void EnableFullScreen() override { steps.push_back("full screen"); }
  void LoadMovie(std::u16string_view path) override {
    steps.push_back("load " + text::Utf16ToUtf8(path));
  }
};

// Presents E alone, bit 4, as a CD-ROM drive. Every path gets the same answer, so either both
// content files are found or neither is.
class OneDrive : public DriveProbe {
 public:
  explicit OneDrive(bool content) : m_content(content) {}
  std::uint32_t GetPresentDrives() override { return 1u << 4; }
  bool IsCdRomDrive(std::u16string_view) override { return true; }
  bool EntryExists(std::u16string_view) override { return m_content; }

 private:
  bool m_content;
};

// Must stay above the case tables, which copy it while they are initialised; within one file that
// happens in order of definition.
const std::string kInvalid = text::Utf16ToUtf8(kInvalidArgumentMessage);

// Positions count from 0, and an index outside the list, -1 included, gives null. Lookup is exact:
// a capital letter or a trailing blank finds nothing.
TEST(PlayerCoreTest, StartsWithTheOneEntryPlaylist) {
  RecordingPlayer player;
  EXPECT_EQ(player.PlaylistCount(), 1u);
  ASSERT_NE(player.PlaylistEntry(0), nullptr);
  EXPECT_EQ(*player.PlaylistEntry(0), u"start");
  EXPECT_EQ(player.PlaylistEntry(1), nullptr);
  EXPECT_EQ(player.PlaylistEntry(-1), nullptr);
  EXPECT_EQ(player.PlaylistPos(), 0);
  EXPECT_EQ(player.FindPlaylistEntry(u"start"), 0);
  EXPECT_EQ(player.FindPlaylistEntry(u"Start"), std::nullopt);
  EXPECT_EQ(player.FindPlaylistEntry(u"start "), std::nullopt);
}

TEST(PlayerCoreTest, InvalidArgumentTextIsTheUserMessage) {
  EXPECT_EQ(std::string(InvalidArgumentError().what()), "遇到不适当的参数。");
}

// A run of movie calls, each followed by the window serving its queue.
struct SkipStep {
  std::u16string call;
  std::vector<std::string> steps;  // window steps of the call and its queued commands
  std::vector<std::string> shown;  // messages the window layer shows
  std::int32_t pos;                // position afterwards
};

struct SkipCase {
  const char* name;
  std::vector<SkipStep> run;
};

void PrintTo(const SkipCase& c, std::ostream* os) {
  *os << c.name;
}

class SkipCommandTest : public testing::TestWithParam<SkipCase> {};

TEST_P(SkipCommandTest, FollowsThePlaylistRules) {
  RecordingPlayer player;
  int i = 0;
  for (const SkipStep& step : GetParam().run) {
    SCOPED_TRACE(testing::Message() << "step " << i++ << ": " << text::Utf16ToUtf8(step.call));
    // Only the log is cleared. The position carries over to the next step, so a run shows what an
    // earlier call left behind.
    player.steps.clear();
    player.KeepReply(DispatchCall(step.call, player));
    // Has to come before the steps are compared, since the load happens while the queue is served.
    EXPECT_EQ(player.ServeQueue(), step.shown);
    EXPECT_EQ(player.steps, step.steps);
    EXPECT_EQ(player.PlaylistPos(), step.pos);
  }
}

// gotoSWF counts from 1 and sets the position one lower; the skip it posts loads that entry and
// moves on by one, so gotoSWF1 ends at 1. Past the end nothing loads and the position stays, as it
// does at -1, where each skip throws. For -99999999999 the result INT_MAX is INT_MIN less one,
// wrapped, so the number is held at INT_MIN and not cut to its low 32 bits. Names are answered
// counting from 1, with an empty string for no match.
const SkipCase kSkipCases[] = {
    {"skip loads start once, then nothing",
     {{u"skipSWF", {"load start", "hide skip"}, {}, 1}, {u"skipSWF", {}, {}, 1}}},
    {"gotoSWF1 loads start again",
     {{u"skipSWF", {"load start", "hide skip"}, {}, 1},
      {u"gotoSWF1", {"load start", "hide skip"}, {}, 1}}},
    {"gotoSWF5 is past the end", {{u"gotoSWF5", {}, {}, 4}, {u"skipSWF", {}, {}, 4}}},
    {"gotoSWF0 raises the invalid-argument error every time until a valid goto",
     {{u"gotoSWF0", {}, {kInvalid}, -1},
      {u"skipSWF", {}, {kInvalid}, -1},
      {u"gotoSWF1", {"load start", "hide skip"}, {}, 1}}},
    {"far below the range wraps past the end",
     {{u"gotoSWF-99999999999", {}, {}, INT_MAX}, {u"skipSWF", {}, {}, INT_MAX}}},
    {"getSWFIndexFromName answers from the playlist",
     {{u"getSWFIndexFromName:start", {"reply <string>1</string>"}, {}, 0},
      {u"getSWFIndexFromName:Start", {"reply <string></string>"}, {}, 0}}},
};

INSTANTIATE_TEST_SUITE_P(Runs, SkipCommandTest, testing::ValuesIn(kSkipCases));

// Nothing is served between the two calls, so the position 4 set by the first is already replaced
// by 0 when its command runs.
TEST(SkipCommandTest, QueuedCommandsReadThePositionWhenServed) {
  RecordingPlayer player;
  player.KeepReply(DispatchCall(u"gotoSWF5", player));
  player.KeepReply(DispatchCall(u"gotoSWF1", player));
  player.ServeQueue();
  // The first command loads from position 0, the second finds the end.
  EXPECT_EQ(player.steps, (std::vector<std::string>{"load start", "hide skip"}));
  EXPECT_EQ(player.PlaylistPos(), 1);
}

// The posted commands as both windows serve them: the skip command runs, what
// it throws is reported, other ids do nothing.
struct CommandCase {
  const char* name;
  std::u16string before;  // a call that sets the position
  std::uint32_t id;
  std::vector<std::string> steps;
};

void PrintTo(const CommandCase& c, std::ostream* os) {
  *os << c.name;
}

class RunCommandTest : public testing::TestWithParam<CommandCase> {};

// The command posted by the preceding call stays in the queue unserved. RunCommand is given its id
// directly, so the steps come from one command alone.
TEST_P(RunCommandTest, RoutesTheSkipCommandAndReportsItsError) {
  RecordingPlayer player;
  player.KeepReply(DispatchCall(GetParam().before, player));
  player.steps.clear();
  player.RunCommand(GetParam().id);
  EXPECT_EQ(player.steps, GetParam().steps);
}

// An empty call leaves the position at 0, where the skip loads the entry. OnSkip lets its
// exception out, but RunCommand catches it and passes the text to ShowErrorMessage, hence the
// error step.
const CommandCase kCommandCases[] = {
    {"the skip command loads the entry", u"", IDC_SKIP, {"load start", "hide skip"}},
    {"its error is reported", u"gotoSWF0", IDC_SKIP, {"error " + kInvalid}},
    {"past the end it does nothing", u"gotoSWF5", IDC_SKIP, {}},
    {"another id does nothing", u"", IDC_SKIP + 1, {}},
};

INSTANTIATE_TEST_SUITE_P(Commands, RunCommandTest, testing::ValuesIn(kCommandCases));

// The whole log is compared, which fixes the order: the control exists before the movie is loaded
// into it, and the caption goes before the window is maximised. The path starts with E because
// that is the one drive in the probe's mask.
TEST(InitPlayerTest, PlaysTheIndexMovieMaximisedWithoutCaption) {
  RecordingPlayer player;
  OneDrive drive(true);
  EXPECT_TRUE(player.InitPlayer(drive));
  EXPECT_EQ(player.steps,
            (std::vector<std::string>{"title Lirasol", "icons", "place 512,192 1050x850",
                                      "create flash -515,-218 1920x1080", "full screen",
                                      "load E:\\index.swf", "caption off",
                                      "syscommand " + std::to_string(kScMaximize)}));
}

// The window already has its title, icons and place when the message appears. No Flash control may
// be created on this path, and the false result tells the caller that nothing plays.
TEST(InitPlayerTest, WithoutContentTellsTheUserAndCancels) {
  RecordingPlayer player;
  OneDrive drive(false);
  EXPECT_FALSE(player.InitPlayer(drive));
  EXPECT_EQ(player.steps,
            (std::vector<std::string>{"title Lirasol", "icons", "place 512,192 1050x850",
                                      "message 未找到《Calvenor》", "cancel"}));
  EXPECT_FALSE(player.flashControl);
}

// A size may arrive before InitPlayer has created the control and must then be ignored. Afterwards
// each size is passed on as it is, even 0 by 0.
TEST(FollowClientSizeTest, MovesTheFlashControlOnlyOnceItExists) {
  RecordingPlayer player;
  player.FollowClientSize(1050, 820);
  EXPECT_TRUE(player.steps.empty());
  OneDrive drive(true);
  player.InitPlayer(drive);
  player.steps.clear();
  player.FollowClientSize(1920, 1080);
  player.FollowClientSize(0, 0);
  EXPECT_EQ(player.steps,
            (std::vector<std::string>{"move flash 0,0 1920x1080", "move flash 0,0 0x0"}));
}

// The dash parts the name unit from the value 3. Setting gives no reply, so the log holds only the
// answer to the second call, which finds the value through the same player.
TEST(GlobalsTest, StoreLivesWithThePlayer) {
  RecordingPlayer player;
  player.KeepReply(DispatchCall(u"setGlobal:unit-3", player));
  player.KeepReply(DispatchCall(u"getGlobal:unit", player));
  EXPECT_EQ(player.steps, (std::vector<std::string>{"reply <string>3</string>"}));
}

}  // namespace
