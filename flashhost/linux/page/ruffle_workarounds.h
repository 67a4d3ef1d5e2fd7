// What the program relies on of Ruffle 0.6.0's inner workings, which is why
// package-lock.json pins it; the page's own are at the top of host.js. Before
// moving to another Ruffle, check each in its sources and run the tests
// named.
#pragma once

#include <string>
#include <string_view>

namespace flashhost::ruffle_workarounds {

// Ruffle's web build writes a movie's trace() lines into its own log too,
// from its log adapter ("INFO ruffle_web::log_adapter: ..."); the trace
// observer brings them already, so those lines are left out of the call log
// (PageRules.ConsoleLinesAreClassifiedForTheCallLog).
inline constexpr std::string_view kTraceLogOrigin = "log_adapter";

// Ruffle's web build opens an ActionScript 3 movie's navigateToURL by
// submitting a form of the request's variables; with none, the address
// gains a bare "?" ("http://example.com/a?"), which Flash never adds. The
// address the movie wrote is the one without it
// (LinkAddress.WebAddressesAreOpenedAsWritten).
inline std::string LinkAsWritten(std::string_view address) {
  if (!address.empty() && address.back() == '?') address.remove_suffix(1);
  return std::string(address);
}

}  // namespace flashhost::ruffle_workarounds
