/*
 * Follows the kernel's /proc/self/exe link and cuts the folder from the path it gives.
 */
#include "base/linux/program_file.h"

#include <unistd.h>

#include <climits>

std::optional<std::string> ProgramFile() {
  char path[PATH_MAX];
  // readlink adds no NUL; the count alone ends the string.
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return std::nullopt;
  return std::string(path, static_cast<std::size_t>(n));
}

std::optional<std::string> ProgramFolder() {
  std::optional<std::string> file = ProgramFile();
  if (!file) return std::nullopt;
  return file->substr(0, file->rfind('/'));
}
