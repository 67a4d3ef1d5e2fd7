/*
 * Either turns WebKit's sandbox on for a web context and puts the given paths in its sight, or
 * reports why the machine allows none and leaves the context untouched.
 */
#include "flashhost/linux/web_process/web_process_sandbox.h"

#include "flashhost/linux/web_process/web_process_setup.h"

namespace flashhost {

void SetUpSandbox(WebKitWebContext* context, const std::vector<std::string>& paths,
                  calllog::Sink& log) {
  // The machine does not change while the program runs: tried once.
  const std::string& why = WhyNoSandbox();
  // This may block: WhyNoSandbox waits until the trial start has ended.
  if (!why.empty()) {
    calllog::ReportOnce(log, "sandbox", "the web view runs without its sandbox: " + why,
                        calllog::ReportTo::kLogElseStandardError);
    return;
  }
  webkit_web_context_set_sandbox_enabled(context, TRUE);
  for (const std::string& path : paths) {
    webkit_web_context_add_path_to_sandbox(context, path.c_str(), TRUE);
  }
}

}  // namespace flashhost
