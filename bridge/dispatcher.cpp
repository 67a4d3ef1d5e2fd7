#include "bridge/dispatcher.h"

#include <limits>

#include "base/text.h"
#include "bridge/call_request.h"

namespace {

// The prefix commands skip one separator character after their name, of any
// kind, except "gotoSWF", whose number follows directly.
bool MatchPrefix(std::u16string_view callName, std::u16string_view literal, std::size_t skip,
                 std::u16string_view& argument) {
  if (callName.substr(0, literal.size()) != literal) return false;
  argument = callName.size() > skip ? callName.substr(skip) : std::u16string_view{};
  return true;
}

bool IsCSpace(char16_t c) {
  return c == u' ' || (c >= u'\t' && c <= u'\r');
}

}  // namespace

std::int32_t ParseMovieNumber(std::u16string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsCSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
  std::int64_t magnitude = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    // Past the range every further digit changes nothing: the value is clamped.
    if (magnitude <= kMax + 1) magnitude = magnitude * 10 + (text[i] - u'0');
  }
  std::int64_t value = negative ? -magnitude : magnitude;
  if (value > kMax) return std::numeric_limits<std::int32_t>::max();
  if (value < kMin) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

void DispatchCall(std::u16string_view callName, CallHost& host) {
  std::u16string_view arg;
  if (callName == u"fullScreenShow") {
    host.SetCaptionStyle(false);
    host.SendSysCommand(kScMaximize);
  } else if (callName == u"flashClose") {
    host.CancelWindow();
  } else if (callName == u"windownSmall") {
    host.SendSysCommand(kScMinimize);
  } else if (callName == u"normalShow") {
    host.SetCaptionStyle(true);
    host.SendSysCommand(kScRestore);
  } else if (callName == u"getRunPath") {
    if (auto dir = host.QueryCurrentDirectory()) host.SetReturnValue(MakeStringReply(*dir));
  } else if (callName == u"skipSWF") {
    host.PostCommand(IDC_SKIP);
  } else if (MatchPrefix(callName, u"gotoSWF", 7, arg)) {
    // Movie numbers count from 1; n - 1 wraps like the 32-bit integer it is.
    auto number = static_cast<std::uint32_t>(ParseMovieNumber(arg));
    host.SetPlaylistPos(static_cast<std::int32_t>(number - 1u));
    host.PostCommand(IDC_SKIP);
  } else if (MatchPrefix(callName, u"getSWFIndexFromName", 20, arg)) {
    std::u16string reply;
    if (auto index = host.FindPlaylistEntry(arg)) {
      reply = text::AsciiToUtf16(std::to_string(std::int64_t(*index) + 1));
    }
    host.SetReturnValue(MakeStringReply(reply));
  } else if (MatchPrefix(callName, u"cTrace", 6, arg)) {
    // Movies trace through the host; nothing is kept.
  } else if (MatchPrefix(callName, u"setGlobal", 10, arg)) {
    host.SetGlobal(arg);
  } else if (MatchPrefix(callName, u"getGlobal", 10, arg)) {
    if (auto value = host.GetGlobal(arg)) host.SetReturnValue(MakeStringReply(*value));
  } else if (MatchPrefix(callName, u"OpenFlashFiles", 15, arg)) {
    host.OpenFolder(arg);
  } else if (MatchPrefix(callName, u"GetFlashFiles", 14, arg)) {
    // The movie learns nothing of the outcome.
    static_cast<void>(host.DownloadFile(arg, kDownloadTarget));
  }
}
