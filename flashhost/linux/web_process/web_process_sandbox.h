// WebKit's sandbox around the web process, where the machine allows one.
#pragma once

#include <webkit2/webkit2.h>

#include <string>
#include <vector>

#include "base/linux/call_log.h"

namespace flashhost {

// Turns the sandbox on for `context`, with `paths` (SandboxPaths) in sight.
// Said once when the machine allows no sandbox, as in some containers: in
// the call log when it is on, where a user looks first, else on standard
// error.
void SetUpSandbox(WebKitWebContext* context, const std::vector<std::string>& paths,
                  calllog::Sink& log);

}  // namespace flashhost
