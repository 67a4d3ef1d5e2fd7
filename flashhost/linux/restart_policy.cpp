/*
 * Slides a window over crash times: crashes at 0, 30 and 59 s give up, while 0, 30 and 60 s
 * restart, the first having dropped out.
 */
#include "flashhost/linux/restart_policy.h"

namespace flashhost {

bool RestartPolicy::RestartAfterCrash(Clock::time_point at) {
  while (!m_crashes.empty() && at - m_crashes.front() >= kCrashWindow) m_crashes.pop_front();
  m_crashes.push_back(at);
  return static_cast<int>(m_crashes.size()) < kCrashesToGiveUp;
}

}  // namespace flashhost
