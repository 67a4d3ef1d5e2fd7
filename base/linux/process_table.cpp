/*
 * Reads /proc afresh on each call and keeps nothing between calls; the walk up the ancestors
 * repeats the single-parent lookup.
 */
#include "base/linux/process_table.h"

#include <cstdlib>
#include <fstream>

namespace processes {

pid_t ParentOf(pid_t process, std::string* name) {
  std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return -1;
  // "PID (COMM) STATE PPID ...": the name may hold blanks and parentheses.
  const std::size_t open = line.find('(');
  // Taken from the right, as the name may hold ")" itself: "7 (a) b) S 1" names "a) b".
  const std::size_t close = line.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close < open) return -1;
  if (name) *name = line.substr(open + 1, close - open - 1);
  // Skips ") S ", the one-letter state included: in "7 (sh) S 1" it goes from index 5 to 9.
  return std::atoi(line.c_str() + close + 4);
}

bool Descends(pid_t process, pid_t ancestor) {
  // Starts at the parent, so a process does not descend from itself.
  for (pid_t up = ParentOf(process); up > 1; up = ParentOf(up)) {
    if (up == ancestor) return true;
  }
  return false;
}

long ResidentKiB(pid_t process) {
  std::ifstream status("/proc/" + std::to_string(process) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return 0;
}

}  // namespace processes
