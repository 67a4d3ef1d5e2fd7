#include "flashhost/linux/page/page_console.h"

#include "base/linux/translation.h"
#include "flashhost/linux/page/page_rules.h"

namespace flashhost {

void ReceiveReport(char kind, const std::string& text, calllog::Sink& log) {
  // The host page's notes (the renderer it had to fall back to) are for the
  // user, once a run, however many movies the page plays, in the user's
  // language: the page writes them in English, the catalogue's key.
  if (kind == kUserNote) {
    calllog::ReportOnce(log, "note", Translated(text.c_str()));
    return;
  }
  // How the page draws each movie, and each change of its quality.
  if (kind == kDrawingChange) {
    log.Write("drawing", text);
    return;
  }
  const ConsoleLine logged = ConsoleLineToLog(kind, text);
  log.Write(logged.kind, logged.text);
}

}  // namespace flashhost
