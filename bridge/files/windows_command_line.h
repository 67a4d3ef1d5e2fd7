// Building a Windows command line, whose programs split it into arguments
// themselves.
#pragma once

#include <string>
#include <string_view>

// `argument` in double quotes, so that the C runtime's and
// CommandLineToArgvW's rules read it back as exactly one argument, unchanged:
// quotes are escaped with a backslash, and backslashes are doubled where they
// stand before a quote.
std::u16string QuoteWindowsArgument(std::u16string_view argument);
