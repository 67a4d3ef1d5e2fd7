// The calls the host page makes of the program, as the web process extension
// gives them to the page: its movie's calls, waited for, and its reports.
#pragma once

#include <jsc/jsc.h>

#include <string>

namespace flashhost {

// Where the program's call socket listens; set before the page can call.
void SetCallSocket(const std::string& path);

// Gives the host page `page` its functions tobrinCall(name, args) and
// tobrinReport(kind, text), and tells the program the page can call.
void GivePageCalls(JSCContext* page);

}  // namespace flashhost
