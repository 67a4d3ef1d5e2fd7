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
  // waiting and reports nothing.
  virtual void StartFileBrowser(const std::vector<std::u16string>& arguments) = 0;
};

// The platform's launcher: explorer on Windows, xdg-open on Linux.
std::unique_ptr<ProcessLauncher> MakeProcessLauncher();

// Shows `path` in the file browser; an empty path opens it without one.
void OpenFolder(std::u16string_view path, ProcessLauncher& launcher);
