// What WebKit's web process, which runs Ruffle and the movies, is started
// with: its environment, the languages it reports, and whether it can run in
// WebKit's sandbox on this machine.
#pragma once

#include <string>
#include <vector>

namespace flashhost {

// Sets up the environment the web process inherits and starts trying the
// sandbox. Call it first thing in main, before GTK or anything else starts a
// thread.
void PrepareWebProcessEnvironment();

// Why WebKit's sandbox cannot start here ("" when it can): tried once, on a
// thread of its own from PrepareWebProcessEnvironment on; waits for that.
const std::string& WhyNoSandbox();

// Whether the sandbox has been tried yet: WhyNoSandbox would not wait.
bool SandboxTried();

// The languages the web view reports: the locale's, never "C", on which
// Ruffle fails to create its player.
std::vector<std::string> PreferredLanguages();

}  // namespace flashhost
