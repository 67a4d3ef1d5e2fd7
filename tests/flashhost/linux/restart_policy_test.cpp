/*
 * Checks when a RestartPolicy stops allowing restarts, by feeding it crash times in ascending
 * order and comparing the list of its answers.
 */
#include "flashhost/linux/restart_policy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using flashhost::RestartPolicy;

namespace {

struct Case {
  const char* what;
  std::vector<int> crashesAtMs;  // since the start
  std::vector<bool> restarts;    // one decision a crash
};

// The window is open at its far end: with crashes at 0 and 30000, a third at 59999 is refused and
// one at 60000 is allowed.
TEST(RestartPolicy, GivesUpOnTheThirdCrashWithinAMinute) {
  const std::vector<Case> cases = {
      {"one crash", {0}, {true}},
      {"two at once", {0, 0}, {true, true}},
      {"three at once", {0, 0, 0}, {true, true, false}},
      {"three within the minute", {0, 30000, 59999}, {true, true, false}},
      {"the first has just left the window", {0, 30000, 60000}, {true, true, true}},
      {"a day apart", {0, 86400000, 172800000}, {true, true, true}},
      {"the window slides", {0, 30000, 61000, 62000}, {true, true, true, false}},
      {"after a quiet minute the count starts again",
       {0, 1000, 62000, 63000, 64000},
       {true, true, true, true, false}},
  };
  for (const Case& c : cases) {
    // The policy remembers earlier crashes, so each case needs its own.
    RestartPolicy policy;
    // Crash times are offsets from one reading of the clock, so a day's gap costs no waiting.
    const auto start = RestartPolicy::Clock::now();
    std::vector<bool> got;
    for (int ms : c.crashesAtMs) {
      got.push_back(policy.RestartAfterCrash(start + std::chrono::milliseconds(ms)));
    }
    EXPECT_EQ(got, c.restarts) << c.what;
  }
}

}  // namespace
