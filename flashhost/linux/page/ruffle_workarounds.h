// What the program relies on of Ruffle 0.6.0's inner workings, which is why
// package-lock.json pins it; the page's own are at the top of host.js. Before
// moving to another Ruffle, check each in its sources and run the tests
// named.
#pragma once

#include <string_view>

namespace flashhost::ruffle_workarounds {

// Ruffle's web build writes a movie's trace() lines into its own log too,
// from its log adapter ("INFO ruffle_web::log_adapter: ..."); the trace
// observer brings them already, so those lines are left out of the call log
// (PageRules.ConsoleLinesAreClassifiedForTheCallLog).
inline constexpr std::string_view kTraceLogOrigin = "log_adapter";

}  // namespace flashhost::ruffle_workarounds
