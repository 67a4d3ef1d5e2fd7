/*
 * Hands the launcher the path as its single argument, or an empty list.
 */
#include "bridge/process_launcher.h"

void OpenFolder(std::u16string_view path, ProcessLauncher& launcher) {
  std::vector<std::u16string> arguments;
  if (!path.empty()) arguments.emplace_back(path);
  launcher.StartFileBrowser(arguments);
}
