#include "flashhost/linux/page/page_console.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "flashhost/linux/page/page_rules.h"

namespace flashhost {

namespace {

// The host page's notes (the renderer it had to fall back to) are for the
// user: on standard error and in the call log, once per run, however many
// movies the page plays.
void TellOnce(const std::string& note, CallLogSink& log) {
  static std::vector<std::string> told;
  if (std::find(told.begin(), told.end(), note) != told.end()) return;
  told.push_back(note);
  std::fprintf(stderr, "tobrin: %s\n", note.c_str());
  if (log.On()) log.Write("note", note);
}

}  // namespace

void TakeConsoleLine(char level, const std::string& line, CallLogSink& log) {
  if (level == kNoteLevel) {
    TellOnce(line, log);
    return;
  }
  if (auto logged = ConsoleLineToLog(level, line)) log.Write(logged->kind, logged->text);
}

}  // namespace flashhost
