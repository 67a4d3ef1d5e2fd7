// The one stand-in that notes its arguments (the program argument_recorder,
// built as explorer.exe on Windows and put on the search path under the name
// a test needs on Linux). Each start appends to the file that the environment
// variable TOBRIN_STUB_LOG names the number of its arguments, then each
// argument, one a line.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The arguments of one start.
using NotedStart = std::vector<std::string>;

// Appends one start to `log`, in a single write, so starts never interleave.
bool NoteStart(const std::filesystem::path& log, const NotedStart& arguments);

// The starts noted in `log`, in order; one still being written is left out.
std::vector<NotedStart> NotedStarts(const std::filesystem::path& log);

// Waits up to `seconds` until `log` holds at least one whole start.
bool WaitForNotedStart(const std::filesystem::path& log, double seconds);
