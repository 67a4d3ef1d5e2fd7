/*
 * Turns a request into UTF-16 for the handler and its reply back into UTF-8, marking the call as
 * running meanwhile.
 */
#include "flashhost/linux/calls/call_bridge.h"

#include "base/text.h"

namespace flashhost {

CallBridge::CallBridge(CallNotification onCall, std::function<void()> callEnded)
    : m_onCall(std::move(onCall)), m_callEnded(std::move(callEnded)) {}

std::optional<std::string> CallBridge::Answer(const std::string& request) {
  // The destructor runs on return and on a throw, and clears the flag first, so InCall is already
  // false inside the callback.
  struct Waiting {
    CallBridge& bridge;
    explicit Waiting(CallBridge& b) : bridge(b) { bridge.m_inCall = true; }
    ~Waiting() {
      bridge.m_inCall = false;
      if (bridge.m_callEnded) bridge.m_callEnded();
    }
  } waiting(*this);
  const std::u16string text = text::Utf8ToUtf16(request);
  // Cut at a NUL, as the Windows control's zero-terminated request is.
  std::optional<std::u16string> reply = m_onCall(std::u16string_view(text.c_str()));
  if (!reply) return std::nullopt;
  return text::Utf16ToUtf8(*reply);
}

}  // namespace flashhost
