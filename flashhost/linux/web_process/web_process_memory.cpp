/*
 * Measures this program's web processes by walking /proc, and works out the bound their memory is
 * held against: the fixed one when given, else the first movie's size times the growth.
 */
#include "flashhost/linux/web_process/web_process_memory.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "base/linux/process_table.h"

namespace flashhost {

std::optional<long> WebProcessResidentKiB() {
  DIR* proc = opendir("/proc");
  if (!proc) return std::nullopt;
  std::optional<long> largest;
  while (dirent* entry = readdir(proc)) {
    // Names that do not start with a number, such as "self", give 0 and are skipped below.
    const pid_t process = std::atoi(entry->d_name);
    std::string name;
    // The kernel keeps 15 bytes of a process's name.
    if (process <= 0 || processes::ParentOf(process, &name) < 0 ||
        name.rfind("WebKitWebProc", 0) != 0) {
      continue;
    }
    if (!processes::Descends(process, getpid())) continue;
    const long kib = processes::ResidentKiB(process);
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
    // The whole value must be a positive number: "512" gives 524288 KiB, while "512M" or "0"
    // leaves the default growth.
    if (end && *end == '\0' && mib > 0) return MemoryBound(kGrowth, mib * 1024);
  }
  return MemoryBound();
}

std::optional<long> MemoryBound::BoundKiB() const {
  if (m_fixedKiB) return m_fixedKiB;
  // Until a first movie is measured there is no bound, and Exceeded stays false.
  if (!m_firstKiB) return std::nullopt;
  return static_cast<long>(static_cast<double>(*m_firstKiB) * m_growth);
}

}  // namespace flashhost
