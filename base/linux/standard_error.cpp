/*
 * Puts the program's name, converted once and kept, before the line.
 */
#include "base/linux/standard_error.h"

#include <cstdio>
#include <string>

#include "base/program_name.h"
#include "base/text.h"

void TellOnStandardError(std::string_view line) {
  static const std::string program = text::Utf16ToUtf8(ProgramName());
  // A string_view need not end in NUL.
  std::fprintf(stderr, "%s: %.*s\n", program.c_str(), static_cast<int>(line.size()), line.data());
}
