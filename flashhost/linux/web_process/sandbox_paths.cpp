/*
 * Collects the candidate folders first, then keeps the real path of each one that resolves, in the
 * same order.
 */
#include "flashhost/linux/web_process/sandbox_paths.h"

#include <glib.h>

#include "disc/linux/path_rules.h"

namespace flashhost {

std::vector<std::string> SandboxPaths(const HostFiles& files, const std::string& socketPath,
                                      const std::vector<ServedDisc>& drives) {
  std::vector<std::string> paths = {files.hostDir, files.ruffleDir, files.extensionDir};
  // The folder is what precedes the last slash: /run/x/calls gives /run/x. An empty socket path
  // adds nothing.
  if (!socketPath.empty()) paths.push_back(socketPath.substr(0, socketPath.rfind('/')));
  for (const ServedDisc& drive : drives) {
    if (g_file_test(drive.folder.c_str(), G_FILE_TEST_IS_DIR)) paths.push_back(drive.folder);
  }
  std::vector<std::string> real;
  for (const std::string& path : paths) {
    if (auto found = disc::RealPath(path)) real.push_back(*found);
  }
  return real;
}

}  // namespace flashhost
