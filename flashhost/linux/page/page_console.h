// What the page's console hands the program: lines for the call log, and
// the page's own notes for the user.
#pragma once

#include <string>

#include "base/linux/call_log.h"

namespace flashhost {

// A line of level `level` (ConsoleLineToLog's levels, and kNoteLevel).
void ReceiveConsoleLine(char level, const std::string& line, calllog::Sink& log);

}  // namespace flashhost
