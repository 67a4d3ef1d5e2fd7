/*
 * Builds each event's line in memory, then writes and flushes it in one go to the stream that Open
 * sets; until then Write does nothing.
 */
#include "flashhost/linux/call_log.h"

#include <sys/time.h>

#include <ctime>

namespace flashhost {

std::FILE* CallLog::s_out = nullptr;

bool CallLog::Open(const std::string& file) {
  if (file.empty()) {
    s_out = stderr;
    return true;
  }
  s_out = std::fopen(file.c_str(), "ae");
  return s_out != nullptr;
}

void CallLog::Write(std::string_view kind, std::string_view text) {
  if (!s_out) return;
  timeval now{};
  gettimeofday(&now, nullptr);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
  std::string line = stamp;
  char fraction[24];
  // Microseconds cut down to milliseconds: 45678 gives ".045".
  std::snprintf(fraction, sizeof fraction, ".%03ld", static_cast<long>(now.tv_usec / 1000));
  line += fraction;
  line += ' ';
  line += kind;
  line += ' ';
  for (char c : text) {
    // Where char is signed, UTF-8 bytes from 0x80 up are negative and without the cast would be
    // escaped as control characters.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(c));
      line += escaped;
    } else {
      line += c;
    }
  }
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), s_out);
  std::fflush(s_out);
}

}  // namespace flashhost
