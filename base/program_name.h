// The name the program goes by: its file's name without folder and
// extension. Message boxes that give no caption of their own show it, and
// downloads announce the program by it.
#pragma once

#include <string>
#include <string_view>

// The name of the running program.
const std::u16string& ProgramName();

// The name in a program file's path: what follows the last "/" or "\", up to
// its last ".". A name that is nothing but an extension (".tobrin") is kept.
std::u16string ProgramNameOf(std::u16string_view programPath);

// The running program's file, as the system names it; the platform's part.
std::u16string ProgramPath();
