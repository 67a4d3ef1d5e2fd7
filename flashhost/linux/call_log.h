// The call log (tobrin --log): one line per event, with a time stamp, so a
// user or a course author can see what a disc does. Off unless opened.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace flashhost {

class CallLog {
 public:
  // Writes to standard error when `file` is empty, else appends to `file`.
  // False when the file cannot be opened.
  static bool Open(const std::string& file);
  static bool On() { return s_out != nullptr; }
  // One line: the time stamp, the kind of event ("call", "load", ...), the
  // text. Control characters in the text are written as "\xNN", so one
  // event stays one line.
  static void Write(std::string_view kind, std::string_view text);

 private:
  static std::FILE* s_out;
};

}  // namespace flashhost
