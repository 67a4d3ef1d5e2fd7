#include "bridge/dispatcher.h"

#include <limits>

#include "base/text.h"
#include "bridge/call_request.h"

namespace {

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

namespace {

// How a call name is tested against a command's name, and where its argument
// starts.
enum class Match {
  kWhole,            // the call name is the command's name
  kPrefix,           // the argument follows the name directly
  kPrefixSeparator,  // one character after the name, of any kind, is skipped
};

using Reply = std::optional<std::u16string>;

struct Command {
  std::u16string_view name;
  Match match;
  Reply (*run)(std::u16string_view argument, CallHost& host);
};

// Tested in this order; the first command that matches runs.
constexpr Command kCommands[] = {
    {u"fullScreenShow", Match::kWhole,
     [](std::u16string_view, CallHost& host) -> Reply {
       host.SetCaptionStyle(false);
       host.SendSysCommand(kScMaximize);
       return std::nullopt;
     }},
    {u"flashClose", Match::kWhole,
     [](std::u16string_view, CallHost& host) -> Reply {
       host.CancelWindow();
       return std::nullopt;
     }},
    {u"windownSmall", Match::kWhole,
     [](std::u16string_view, CallHost& host) -> Reply {
       host.SendSysCommand(kScMinimize);
       return std::nullopt;
     }},
    {u"normalShow", Match::kWhole,
     [](std::u16string_view, CallHost& host) -> Reply {
       host.SetCaptionStyle(true);
       host.SendSysCommand(kScRestore);
       return std::nullopt;
     }},
    {u"getRunPath", Match::kWhole,
     [](std::u16string_view, CallHost& host) -> Reply {
       if (auto dir = host.QueryCurrentDirectory()) return MakeStringReply(*dir);
       return std::nullopt;
     }},
    {u"skipSWF", Match::kWhole,
     [](std::u16string_view, CallHost& host) -> Reply {
       host.PostCommand(IDC_SKIP);
       return std::nullopt;
     }},
    {u"gotoSWF", Match::kPrefix,
     [](std::u16string_view argument, CallHost& host) -> Reply {
       // Movie numbers count from 1; n - 1 wraps like the 32-bit integer it is.
       auto number = static_cast<std::uint32_t>(ParseMovieNumber(argument));
       host.SetPlaylistPos(static_cast<std::int32_t>(number - 1u));
       host.PostCommand(IDC_SKIP);
       return std::nullopt;
     }},
    {u"getSWFIndexFromName", Match::kPrefixSeparator,
     [](std::u16string_view argument, CallHost& host) -> Reply {
       std::u16string reply;
       if (auto index = host.FindPlaylistEntry(argument)) {
         reply = text::AsciiToUtf16(std::to_string(std::int64_t(*index) + 1));
       }
       return MakeStringReply(reply);
     }},
    // Movies trace through the host; nothing is kept.
    {u"cTrace", Match::kPrefix,
     [](std::u16string_view, CallHost&) -> Reply { return std::nullopt; }},
    {u"setGlobal", Match::kPrefixSeparator,
     [](std::u16string_view argument, CallHost& host) -> Reply {
       host.SetGlobal(argument);
       return std::nullopt;
     }},
    {u"getGlobal", Match::kPrefixSeparator,
     [](std::u16string_view argument, CallHost& host) -> Reply {
       if (auto value = host.GetGlobal(argument)) return MakeStringReply(*value);
       return std::nullopt;
     }},
    {u"OpenFlashFiles", Match::kPrefixSeparator,
     [](std::u16string_view argument, CallHost& host) -> Reply {
       host.OpenFolder(argument);
       return std::nullopt;
     }},
    // The movie learns nothing of the outcome.
    {u"GetFlashFiles", Match::kPrefixSeparator,
     [](std::u16string_view argument, CallHost& host) -> Reply {
       static_cast<void>(host.DownloadFile(argument, kDownloadTarget));
       return std::nullopt;
     }},
};

// The argument a command gets from the call name, when the name matches.
std::optional<std::u16string_view> ArgumentFor(const Command& command,
                                               std::u16string_view callName) {
  if (command.match == Match::kWhole) {
    if (callName != command.name) return std::nullopt;
    return std::u16string_view{};
  }
  if (callName.substr(0, command.name.size()) != command.name) return std::nullopt;
  std::size_t skip = command.name.size() + (command.match == Match::kPrefixSeparator ? 1 : 0);
  return callName.size() > skip ? callName.substr(skip) : std::u16string_view{};
}

}  // namespace

std::optional<std::u16string> DispatchCall(std::u16string_view callName, CallHost& host) {
  for (const Command& command : kCommands) {
    if (auto argument = ArgumentFor(command, callName)) return command.run(*argument, host);
  }
  return std::nullopt;
}

std::optional<std::u16string> AnswerCall(std::u16string_view request, CallHost& host) {
  return DispatchCall(ParseCallName(request), host);
}
