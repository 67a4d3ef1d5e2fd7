/*
 * Writes each event as one time-stamped line, built whole in memory, written in one call and
 * flushed at once.
 */
#include "base/linux/file_call_log.h"

#include <sys/time.h>

#include <ctime>

namespace calllog {

std::unique_ptr<FileLog> FileLog::Open(const std::string& file) {
  if (file.empty()) return std::unique_ptr<FileLog>(new FileLog(stderr));
  // "a" appends; "e" closes the file on exec, so started programs do not inherit it.
  std::FILE* out = std::fopen(file.c_str(), "ae");
  if (!out) return nullptr;
  return std::unique_ptr<FileLog>(new FileLog(out));
}

FileLog::~FileLog() {
  if (m_out != stderr) std::fclose(m_out);
}

void FileLog::Write(std::string_view kind, std::string_view text) {
  timeval now{};
  gettimeofday(&now, nullptr);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
  std::string line = stamp;
  char fraction[24];
  // Microseconds are cut, not rounded: 1999 gives .001.
  std::snprintf(fraction, sizeof fraction, ".%03ld", static_cast<long>(now.tv_usec / 1000));
  line += fraction;
  line += ' ';
  line += kind;
  line += ' ';
  for (char c : text) {
    // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed, and be
    // escaped too. A newline becomes \x0a.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(c));
      line += escaped;
    } else {
      line += c;
    }
  }
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), m_out);
  std::fflush(m_out);
}

}  // namespace calllog
