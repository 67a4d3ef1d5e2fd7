#include "flashhost/linux/page/page_rules.h"

#include "base/text.h"

namespace flashhost {

using text::StartsWith;

LinkAction DecideLink(std::string_view uri, bool newWindow,
                      const std::optional<std::string>& pageToLoad) {
  // Only the program's own first load of the page goes through: a link to
  // the host page itself would reload it, and the movie and its calls with it.
  if (!newWindow && pageToLoad && uri == *pageToLoad) return LinkAction::kLoad;
  return LinkAction::kOpenOutside;
}

ConsoleLine ClassifyConsoleLine(char level, std::string_view line) {
  std::string kind = level == kConsoleError     ? "console-error"
                     : level == kConsoleWarning ? "console-warning"
                                                : "console";
  // Ruffle 0.6.0's log line (page/script/ruffle_0_6_0.mjs).
  if (StartsWith(line, "WARN ")) {
    kind = "ruffle-warning";
  } else if (StartsWith(line, "ERROR ")) {
    kind = "ruffle-error";
  } else if (StartsWith(line, "INFO ") || StartsWith(line, "DEBUG ")) {
    kind = "ruffle";
  } else {
    return {kind, std::string(line)};
  }
  // The message follows the level and the origin.
  std::size_t origin = line.find(' ');
  std::size_t message = line.find(' ', origin + 1);
  return {kind, std::string(message == std::string_view::npos ? line : line.substr(message + 1))};
}

ConsoleLine ConsoleLineToLog(char kind, std::string_view line) {
  if (kind == kTraceLine) return ConsoleLine{"trace", std::string(line)};
  return ClassifyConsoleLine(kind, line);
}

}  // namespace flashhost
