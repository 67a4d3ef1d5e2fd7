// The codes of the notification a Flash control sends its parent when a movie
// calls the host: the notification's own and the result that ends it.
#pragma once

#include <cstdint>

namespace flashhost {

// Notification code carried in the header of the notify message (WM_NOTIFY).
inline constexpr std::uint32_t kCallNotificationCode = 5114;

// Result the parent returns once it has handled a call notification.
inline constexpr long kCallHandled = 1;

}  // namespace flashhost
