/*
 * Runs call names and whole requests through the dispatcher and checks what reaches the host. A
 * recording host notes the actions asked of it in calls, while DispatchCall hands its reply back
 * as a return value, which the tests pass to KeepReply so that it shows up in replies. AnswerCall
 * starts one step earlier, from the request's markup, and HandleCallNotification also leaves the
 * reply on the host and returns a result number. Where a test needs another playlist, directory or
 * download result, it sets the host up before the call.
 */
#include "bridge/dispatcher.h"

#include <gtest/gtest.h>

#include <climits>

#include "base/text.h"
#include "bridge/call_notification.h"
#include "tests/support/recording_host.h"

namespace {

using Calls = std::vector<std::string>;
using Replies = std::vector<std::u16string>;

// What one call name should cause. With calls and replies both empty, the name must leave no trace
// on the host.
struct DispatchCase {
  std::u16string callName;
  Calls calls;
  Replies replies;
};

// The name is converted because a narrow stream cannot print UTF-16 text as characters.
void PrintTo(const DispatchCase& c, std::ostream* os) {
  *os << text::Utf16ToUtf8(c.callName);
}

class DispatchCallTest : public testing::TestWithParam<DispatchCase> {};

TEST_P(DispatchCallTest, RunsTheMatchingCommand) {
  RecordingHost host;
  // A command without a reply leaves replies empty, which differs from a reply with an empty
  // string in it.
  host.KeepReply(DispatchCall(GetParam().callName, host));
  EXPECT_EQ(host.calls, GetParam().calls);
  EXPECT_EQ(host.replies, GetParam().replies);
}

// The number of gotoSWF is clamped to 32 bits before 1 is taken off. 99999999999 becomes
// 2147483647 and gives position 2147483646; -99999999999 becomes -2147483648, and taking 1 off
// wraps round to 2147483647. Without digits the number is 0 and the position -1. For
// getSWFIndexFromName one character of any kind parts the command from the name, so ":start" and
// "_start" both find the entry, while "start" directly behind the command does not.
const DispatchCase kDispatchCases[] = {
    {u"fullScreenShow", {"caption off", "maximize"}, {}},
    {u"flashClose", {"cancel"}, {}},
    {u"windownSmall", {"minimize"}, {}},
    {u"normalShow", {"caption on", "restore"}, {}},
    {u"getRunPath", {"query directory"}, {u"<string>C:\\Book</string>"}},
    {u"skipSWF", {"post 1001"}, {}},
    // Equality commands are exact: case, trailing blanks and suffixes fail.
    {u"FullScreenShow", {}, {}},
    {u"fullScreenShow ", {}, {}},
    {u"flashclose", {}, {}},
    {u"windownSmall:", {}, {}},
    {u"normalShow\t", {}, {}},
    {u"getRunPath:x", {}, {}},
    {u"skipSWF:", {}, {}},
    {u"", {}, {}},
    {u"0", {}, {}},
    {u"unknownCall", {}, {}},
    // gotoSWF: atoi-like number, position n - 1, then the skip command.
    {u"gotoSWF3", {"position 2", "post 1001"}, {}},
    {u"gotoSWF 3", {"position 2", "post 1001"}, {}},
    {u"gotoSWF3a", {"position 2", "post 1001"}, {}},
    {u"gotoSWF", {"position -1", "post 1001"}, {}},
    {u"gotoSWFx", {"position -1", "post 1001"}, {}},
    {u"gotoSWF-1", {"position -2", "post 1001"}, {}},
    {u"gotoSWF_3", {"position -1", "post 1001"}, {}},
    {u"gotoSWF+7", {"position 6", "post 1001"}, {}},
    {u"gotoSWF99999999999", {"position 2147483646", "post 1001"}, {}},
    {u"gotoSWF-99999999999", {"position 2147483647", "post 1001"}, {}},
    {u"gotoSW", {}, {}},
    // getSWFIndexFromName: always a reply, empty when not in the playlist.
    {u"getSWFIndexFromName:start", {}, {u"<string>1</string>"}},
    {u"getSWFIndexFromName_start", {}, {u"<string>1</string>"}},
    {u"getSWFIndexFromName:Start", {}, {u"<string></string>"}},
    {u"getSWFIndexFromName:start ", {}, {u"<string></string>"}},
    {u"getSWFIndexFromNamestart", {}, {u"<string></string>"}},
    {u"getSWFIndexFromName", {}, {u"<string></string>"}},
    {u"cTrace", {}, {}},
    {u"cTrace:anything <at> all", {}, {}},
    {u"cTracer", {}, {}},
    {u"OpenFlashFiles:C:\\My Books", {"open folder"}, {}},
    {u"OpenFlashFiles", {"open folder"}, {}},
    {u"GetFlashFiles:http://127.0.0.1/a.rar", {"download"}, {}},
    {u"GetFlashFiles:", {"download"}, {}},
    {u"getFlashFiles:http://x/", {}, {}},
};

INSTANTIATE_TEST_SUITE_P(Commands, DispatchCallTest, testing::ValuesIn(kDispatchCases));

TEST(DispatchCall, PrefixCommandsCutTheirArgument) {
  RecordingHost host;
  // The argument begins after the separator and keeps its blanks. With no separator, or nothing
  // behind it, the command still runs with an empty argument.
  DispatchCall(u"OpenFlashFiles:C:\\My Books", host);
  DispatchCall(u"OpenFlashFiles", host);
  DispatchCall(u"OpenFlashFiles:", host);
  EXPECT_EQ(host.openedFolders, (Replies{u"C:\\My Books", u"", u""}));

  DispatchCall(u"GetFlashFiles:http://h/a b", host);
  DispatchCall(u"GetFlashFiles", host);
  ASSERT_EQ(host.downloads.size(), 2u);
  EXPECT_EQ(host.downloads[0].first, u"http://h/a b");
  // A call names only the URL; the target is the same constant whatever the URL says.
  EXPECT_EQ(host.downloads[0].second, kDownloadTarget);
  EXPECT_EQ(host.downloads[1].first, u"");
}

TEST(DispatchCall, DownloadResultIsNotPassedOn) {
  RecordingHost host;
  // Even a failed download must not turn into a reply, so the movie learns nothing of the number.
  host.downloadResult = -4;
  host.KeepReply(DispatchCall(u"GetFlashFiles:http://127.0.0.1/missing", host));
  EXPECT_TRUE(host.replies.empty());
}

TEST(DispatchCall, RunPathQueryFailureGivesNoReply) {
  RecordingHost host;
  // An empty optional makes the host's directory query fail.
  host.currentDirectory.reset();
  host.KeepReply(DispatchCall(u"getRunPath", host));
  EXPECT_TRUE(host.replies.empty());
}

TEST(DispatchCall, RunPathIsEscapedOnlyWhereMarkupWouldBreak) {
  RecordingHost host;
  host.currentDirectory = u"C:\\Tom & Jerry <1>";
  host.KeepReply(DispatchCall(u"getRunPath", host));
  EXPECT_EQ(host.replies, (Replies{u"<string>C:\\Tom &amp; Jerry &lt;1&gt;</string>"}));
}

TEST(DispatchCall, IndexOfFirstEqualEntry) {
  RecordingHost host;
  // Positions count from 1, so "start" is found at 2, and the equal entry at 3 is never reached.
  host.playlist = {u"intro", u"start", u"start"};
  host.KeepReply(DispatchCall(u"getSWFIndexFromName:start", host));
  EXPECT_EQ(host.replies, (Replies{u"<string>2</string>"}));
}

TEST(DispatchCall, IndexQueryOnEmptyPlaylistRepliesEmpty) {
  RecordingHost host;
  host.playlist.clear();
  host.KeepReply(DispatchCall(u"getSWFIndexFromName:start", host));
  EXPECT_EQ(host.replies, (Replies{u"<string></string>"}));
}

TEST(DispatchCall, StoreRoundTrips) {
  RecordingHost host;
  // The first dash splits key from value, so "path-a-b-c" stores "a-b-c" under "path". Reading an
  // unknown key gives no reply, while a stored empty value gives an empty string reply; that is
  // why eight reads leave six replies. A second store under "unit" replaces 3 by 4, and "nodash"
  // replaces the "rest" kept under the empty key.
  host.KeepReply(DispatchCall(u"setGlobal:unit-3", host));
  host.KeepReply(DispatchCall(u"getGlobal:unit", host));
  host.KeepReply(DispatchCall(u"getGlobal:Unit", host));  // keys are case-sensitive
  host.KeepReply(DispatchCall(u"setGlobal:path-a-b-c", host));
  host.KeepReply(DispatchCall(u"getGlobal:path", host));
  host.KeepReply(DispatchCall(u"setGlobal:-rest", host));
  host.KeepReply(DispatchCall(u"getGlobal", host));  // the empty key
  host.KeepReply(DispatchCall(u"setGlobal:empty-", host));
  host.KeepReply(DispatchCall(u"getGlobal:empty", host));
  host.KeepReply(DispatchCall(u"getGlobal:path-a", host));  // never split
  host.KeepReply(DispatchCall(u"setGlobal:unit-4", host));
  host.KeepReply(DispatchCall(u"getGlobal:unit", host));
  host.KeepReply(DispatchCall(u"setGlobal:nodash", host));  // empty key, empty value
  host.KeepReply(DispatchCall(u"getGlobal:", host));
  EXPECT_EQ(host.replies,
            (Replies{u"<string>3</string>", u"<string>a-b-c</string>", u"<string>rest</string>",
                     u"<string></string>", u"<string>4</string>", u"<string></string>"}));
}

TEST(ParseMovieNumber, ReadsLikeAtoiClamped) {
  // Clamping goes by value and not by the count of digits: 42 behind many leading zeros stays 42,
  // while a long row of nines gives INT_MAX. A sign has to be followed directly by a digit, so "-
  // 1" gives 0.
  const std::pair<std::u16string, std::int32_t> cases[] = {
      {u"", 0},
      {u"12", 12},
      {u" \t\n\v\f\r12", 12},
      {u"-0", 0},
      {u"+", 0},
      {u"- 1", 0},
      {u"12x3", 12},
      {u"2147483647", INT_MAX},
      {u"2147483648", INT_MAX},
      {u"-2147483648", INT_MIN},
      {u"-2147483649", INT_MIN},
      {u"000000000000000000000000000042", 42},
      {u"99999999999999999999999999999999", INT_MAX},
      {u"\u00A05", 0},  // only the C locale's blanks are skipped
  };
  for (const auto& [text, value] : cases) {
    EXPECT_EQ(ParseMovieNumber(text), value) << testing::PrintToString(text);
  }
}

// The reply comes back the way the call came: the call name decoded from the
// request, nothing set on the host.
TEST(AnswerCall, ReturnsTheReplyOfTheRequestsCommand) {
  // No value in reply means that the command answers nothing, which is also what a request without
  // an invoke gets.
  const struct {
    std::u16string request;
    std::optional<std::u16string> reply;
    Calls calls;
  } cases[] = {
      {u"<invoke name=\"getSWFIndexFromName:start\" returntype=\"xml\"/>",
       u"<string>1</string>",
       {}},
      {u"<invoke name=\"getRunPath\"><arguments/></invoke>",
       u"<string>C:\\Book</string>",
       {"query directory"}},
      {u"<invoke name=\"skipSWF\"/>", std::nullopt, {"post 1001"}},
      {u"<invoke name=\"getRunPath:x\"/>", std::nullopt, {}},
      {u"no invoke here", std::nullopt, {}},
      {u"", std::nullopt, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(text::Utf16ToUtf8(c.request));
    // A new host for each case keeps the actions of earlier cases out of calls.
    RecordingHost host;
    EXPECT_EQ(AnswerCall(c.request, host), c.reply);
    EXPECT_EQ(host.calls, c.calls);
    EXPECT_TRUE(host.replies.empty());
  }
}

TEST(CallNotification, OnlyTheFlashControlsCallsAreTaken) {
  // The first and the last argument have to be equal and the code has to be 5114. Equality is not
  // enough when both are 0, as the last check shows.
  EXPECT_TRUE(IsCallNotification(0x1234, 5114, 0x1234));
  EXPECT_FALSE(IsCallNotification(0x9999, 5114, 0x1234));
  EXPECT_FALSE(IsCallNotification(0x1234, 5113, 0x1234));
  EXPECT_FALSE(IsCallNotification(0, 5114, 0));  // no Flash control yet
}

TEST(CallNotification, RequestsAreAnsweredWithResultOne) {
  RecordingHost host;
  // The result is 1 for a command with a reply, one without, a null request and a text with no
  // invoke alike, so it says nothing about whether a command ran. Only the getGlobal request
  // leaves a reply, with the value that the request before it stored.
  EXPECT_EQ(HandleCallNotification(u"<invoke name=\"setGlobal:k-v\"/>", host), 1);
  EXPECT_EQ(HandleCallNotification(u"<invoke name=\"getGlobal:k\"/>", host), 1);
  EXPECT_EQ(HandleCallNotification(nullptr, host), 1);
  EXPECT_EQ(HandleCallNotification(u"no invoke here", host), 1);
  EXPECT_EQ(host.replies, (Replies{u"<string>v</string>"}));
  EXPECT_TRUE(host.calls.empty());
}

}  // namespace
