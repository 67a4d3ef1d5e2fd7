#include "flashhost/linux/page/page_console.h"

#include "flashhost/linux/page/page_rules.h"

namespace flashhost {

void ReceiveConsoleLine(char level, const std::string& line, calllog::Sink& log) {
  // The host page's notes (the renderer it had to fall back to) are for the
  // user, once a run, however many movies the page plays.
  if (level == kNoteLevel) {
    calllog::ReportOnce(log, "note", line);
    return;
  }
  const ConsoleLine logged = ConsoleLineToLog(level, line);
  log.Write(logged.kind, logged.text);
}

}  // namespace flashhost
