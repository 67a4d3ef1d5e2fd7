// The host page's plain decisions, apart from the web view so that a table
// can test them: where a link goes, and what a line of the page's console is
// in the call log.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "flashhost/linux/page/host_protocol.h"

namespace flashhost {

enum class LinkAction {
  kLoad,         // the program's own load of the host page: let through
  kOpenOutside,  // anything else: the page stays, the desktop may open it
};

// Where a navigation to `uri` goes. `newWindow` for a window the page opens;
// `pageToLoad` is the address the program asked for and has not yet seen
// go through. The page stays the host page whatever a movie asks for.
LinkAction DecideLink(std::string_view uri, bool newWindow,
                      const std::optional<std::string>& pageToLoad);

struct ConsoleLine {
  std::string kind;  // "trace", "ruffle", "ruffle-warning", "console-error", ...
  std::string text;
};

// A console line of level `level` (kConsoleLog to kConsoleDebug). Ruffle
// writes its log as "LEVEL origin message" (page/script/ruffle_0_6_0.mjs);
// other lines are the page's own.
ConsoleLine ClassifyConsoleLine(char level, std::string_view line);

// What a line the page reports is in the call log: a movie's trace() line
// (kTraceLine, from Ruffle's trace observer) as it is, a console line
// classified.
ConsoleLine ConsoleLineToLog(char kind, std::string_view line);

}  // namespace flashhost
