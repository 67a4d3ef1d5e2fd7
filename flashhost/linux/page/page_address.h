// The host page's address: the page and the options the program writes in it
// for the page to read (script/options.mjs).
#pragma once

#include <string>
#include <vector>

namespace flashhost {

struct PageAddressOptions {
  // Calls are answered with null inside the page: the call benchmark's baseline.
  bool answerCallsInPage = false;
  // The page's console and the movie's trace() lines go to the call log.
  bool logConsole = false;
  // How Ruffle draws, each "name=value" (DrawingSetup's page options).
  std::vector<std::string> drawing;
  // The last stage's colour, "#rrggbb", shown while the page loads; "" for none.
  std::string stageColour;
};

// tobrin://app/host.html, and after "?" the options that are set.
std::string HostPageAddress(const PageAddressOptions& options);

}  // namespace flashhost
