#include "flashhost/linux/restart_policy.h"

namespace flashhost {

bool RestartPolicy::RestartAfterDeath(Clock::time_point at) {
  while (!m_deaths.empty() && at - m_deaths.front() >= kDeathWindow) m_deaths.pop_front();
  m_deaths.push_back(at);
  return static_cast<int>(m_deaths.size()) < kDeathsToGiveUp;
}

}  // namespace flashhost
