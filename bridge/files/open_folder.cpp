/*
 * Turns the path into a list of one argument or none and returns the launcher's answer.
 */
#include "bridge/files/process_launcher.h"

bool OpenFolder(std::u16string_view path, ProcessLauncher& launcher) {
  std::vector<std::u16string> arguments;
  if (!path.empty()) arguments.emplace_back(path);
  return launcher.StartFileBrowser(arguments);
}
