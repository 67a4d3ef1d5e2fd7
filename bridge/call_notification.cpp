#include "bridge/call_notification.h"

#include <string>

#include "flashhost/call_notification_codes.h"

bool IsCallNotification(std::uintptr_t sender, std::uint32_t code, std::uintptr_t flashWindow) {
  return flashWindow != 0 && sender == flashWindow && code == flashhost::kCallNotificationCode;
}

long HandleCallNotification(const char16_t* request, NotifiedCallHost& host) {
  // The request text belongs to the Flash control; the bridge reads a copy.
  std::u16string copy = request ? std::u16string(request) : std::u16string();
  if (auto reply = AnswerCall(copy, host)) host.SetReturnValue(*reply);
  return flashhost::kCallHandled;
}
