// Lines for whoever started the program from a terminal or a script, who
// may run several programs at once: each begins with the program's name.
#pragma once

#include <string_view>

// Writes "<program>: <line>" to standard error, on a line of its own.
void TellOnStandardError(std::string_view line);
