// Where the running program's file lies, as the kernel says: the one place
// that reads it, for its name and for the files installed beside it.
#pragma once

#include <optional>
#include <string>

// The running program's file, or nothing when the system will not say.
std::optional<std::string> ProgramFile();

// The folder the running program's file lies in, or nothing.
std::optional<std::string> ProgramFolder();
