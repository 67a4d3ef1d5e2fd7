/*
 * Prints the time of a step when it is first named; the environment is read once, on the first
 * call.
 */
#include "base/linux/startup_marks.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

void MarkStartup(const char* step) {
  static const bool on = [] {
    const char* value = std::getenv("TOBRIN_STARTUP_MARKS");
    return value && std::strcmp(value, "1") == 0;
  }();
  if (!on) return;
  static std::mutex lock;
  static std::set<std::string> marked;
  // Held over the write too, so that lines appear in the order their steps were entered.
  std::lock_guard<std::mutex> hold(lock);
  if (!marked.insert(step).second) return;
  std::chrono::duration<double> now = std::chrono::system_clock::now().time_since_epoch();
  std::fprintf(stderr, "tobrin-startup %s %.6f\n", step, now.count());
}
