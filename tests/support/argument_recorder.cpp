/*
 * Keeps a log of program starts that can be read while it is still being written. NoteStart
 * appends a record, the argument count and then one line for each argument; NotedStarts parses the
 * whole file afresh at each call, and WaitForNotedStart polls it until a full record is there.
 */
#include "tests/support/argument_recorder.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

bool NoteStart(const std::filesystem::path& log, const NotedStart& arguments) {
  // The arguments "a" and "b c" give "2\na\nb c\n". An argument must not hold a line break, or the
  // count would no longer match.
  std::string record = std::to_string(arguments.size()) + "\n";
  for (const std::string& argument : arguments) record += argument + "\n";
  std::ofstream out(log, std::ios::binary | std::ios::app);
  out.write(record.data(), static_cast<std::streamsize>(record.size()));
  out.close();
  // Tested after the close, so a failed flush counts as well.
  return static_cast<bool>(out);
}

std::vector<NotedStart> NotedStarts(const std::filesystem::path& log) {
  std::ifstream in(log, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Only lines already ended count: a line without its end is still being written.
  std::vector<std::string> lines;
  for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
       start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  std::vector<NotedStart> starts;
  for (std::size_t at = 0; at < lines.size();) {
    char* rest = nullptr;
    const unsigned long count = std::strtoul(lines[at].c_str(), &rest, 10);
    // Stops at the first record that is not whole: with only "2" and "a" read, one line is left
    // where two are needed.
    if (lines[at].empty() || *rest != '\0' || lines.size() - at - 1 < count) break;
    starts.emplace_back(lines.begin() + static_cast<std::ptrdiff_t>(at + 1),
                        lines.begin() + static_cast<std::ptrdiff_t>(at + 1 + count));
    at += 1 + count;
  }
  return starts;
}

bool WaitForNotedStart(const std::filesystem::path& log, double seconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (NotedStarts(log).empty()) {
    // The log is read before the clock, so even 0 seconds gives one look.
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}
