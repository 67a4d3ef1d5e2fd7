// What the page reports to the program besides calls: lines for the call
// log, and the page's own notes for the user.
#pragma once

#include <string>

#include "base/linux/call_log.h"

namespace flashhost {

// A report of kind `kind` (a console line's level, kTraceLine or kUserNote).
void ReceiveReport(char kind, const std::string& text, calllog::Sink& log);

}  // namespace flashhost
