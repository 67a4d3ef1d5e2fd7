// Starting the system's file browser: one implementation per platform, and
// stand-ins in tests.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class ProcessLauncher {
 public:
  virtual ~ProcessLauncher() = default;
  // Starts the file browser with exactly these arguments, each reaching it
  // whole and unchanged, without a command interpreter; returns without
  // waiting. False when it started none, which the movie is not told.
  virtual bool StartFileBrowser(const std::vector<std::u16string>& arguments) = 0;
};

// The platform's launcher: explorer on Windows, xdg-open on Linux. On Linux
// it opens folders and files only: xdg-open hands a URL to whatever program
// the desktop has for its scheme, so an argument with a URL scheme starts
// nothing.
std::unique_ptr<ProcessLauncher> MakeProcessLauncher();

// Shows `path` in the file browser; an empty path opens it without one.
// False when no file browser was started.
bool OpenFolder(std::u16string_view path, ProcessLauncher& launcher);
