// A movie's call as it crosses from the call channel to the player window:
// the request handed on as the dispatcher reads it, the reply returned the
// way the call came.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace flashhost {

// Answers a call request (the runtime's XML invoke text, up to a NUL as the
// Windows control's is) while the movie's call waits: its reply in the
// runtime's XML, or nothing for null.
using CallNotification = std::function<std::optional<std::u16string>(std::u16string_view request)>;

class CallBridge {
 public:
  // `callEnded` is called after each call, answered or thrown.
  CallBridge(CallNotification onCall, std::function<void()> callEnded);

  // The reply (UTF-8) to the request `request` (UTF-8), or nothing.
  // Whatever the call throws goes on to the caller.
  std::optional<std::string> Answer(const std::string& request);

  // Whether a call is being answered: a movie waits.
  bool InCall() const { return m_inCall; }

 private:
  CallNotification m_onCall;
  std::function<void()> m_callEnded;
  bool m_inCall = false;
};

}  // namespace flashhost
