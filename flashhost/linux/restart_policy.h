// Whether the player starts its web process again after it died: one that
// dies now and then (the out-of-memory killer, a fault of the graphics
// driver) is started again with the movie it played; one that keeps dying is
// given up on.
#pragma once

#include <chrono>
#include <deque>

namespace flashhost {

// kCrashesToGiveUp crashes within kCrashWindow give up.
inline constexpr int kCrashesToGiveUp = 3;
inline constexpr std::chrono::seconds kCrashWindow{60};

class RestartPolicy {
 public:
  using Clock = std::chrono::steady_clock;

  // Notes a crash at `at` (no earlier than the one before); true when the web
  // process is to be started again, false when the player gives up.
  bool RestartAfterCrash(Clock::time_point at);

 private:
  std::deque<Clock::time_point> m_crashes;  // those within the window
};

}  // namespace flashhost
