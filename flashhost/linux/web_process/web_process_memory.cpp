#include "flashhost/linux/web_process/web_process_memory.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace flashhost {

namespace {

// The parent of `process` and its name, from /proc; -1 when it is gone.
pid_t ParentOf(pid_t process, std::string* name = nullptr) {
  std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return -1;
  // "PID (COMM) STATE PPID ...": the name may hold blanks and parentheses.
  const std::size_t open = line.find('(');
  const std::size_t close = line.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close < open) return -1;
  if (name) *name = line.substr(open + 1, close - open - 1);
  return std::atoi(line.c_str() + close + 4);
}

long ResidentKiB(pid_t process) {
  std::ifstream status("/proc/" + std::to_string(process) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return 0;
}

bool IsOurs(pid_t process) {
  const pid_t self = getpid();
  for (pid_t up = ParentOf(process); up > 1; up = ParentOf(up)) {
    if (up == self) return true;
  }
  return false;
}

}  // namespace

std::optional<long> WebProcessResidentKiB() {
  DIR* proc = opendir("/proc");
  if (!proc) return std::nullopt;
  std::optional<long> largest;
  while (dirent* entry = readdir(proc)) {
    const pid_t process = std::atoi(entry->d_name);
    std::string name;
    // The kernel keeps 15 bytes of a process's name.
    if (process <= 0 || ParentOf(process, &name) < 0 || name.rfind("WebKitWebProc", 0) != 0) {
      continue;
    }
    if (!IsOurs(process)) continue;
    const long kib = ResidentKiB(process);
    if (!largest || kib > *largest) largest = kib;
  }
  closedir(proc);
  return largest;
}

MemoryBound MemoryBound::FromEnvironment() {
  const char* fixed = std::getenv("TOBRIN_WEB_MEMORY_BOUND_MIB");
  if (fixed && *fixed) {
    char* end = nullptr;
    const long mib = std::strtol(fixed, &end, 10);
    if (end && *end == '\0' && mib > 0) return MemoryBound(kGrowth, mib * 1024);
  }
  return MemoryBound();
}

std::optional<long> MemoryBound::BoundKiB() const {
  if (m_fixedKiB) return m_fixedKiB;
  if (!m_firstKiB) return std::nullopt;
  return static_cast<long>(static_cast<double>(*m_firstKiB) * m_growth);
}

}  // namespace flashhost
