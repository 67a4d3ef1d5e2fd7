#include "bridge/files/windows_command_line.h"

std::u16string QuoteWindowsArgument(std::u16string_view argument) {
  std::u16string out = u"\"";
  std::size_t backslashes = 0;
  for (char16_t c : argument) {
    if (c == u'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes count only before a quote: there each stands for half.
    out.append(c == u'"' ? 2 * backslashes + 1 : backslashes, u'\\');
    out += c;
    backslashes = 0;
  }
  out.append(2 * backslashes, u'\\');  // the closing quote follows
  out += u'"';
  return out;
}
