#include "flashhost/linux/web_process/sandbox_paths.h"

#include <sys/stat.h>

#include "disc/linux/path_rules.h"

namespace flashhost {

namespace {

bool IsFolder(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::vector<std::string> SandboxPaths(const HostFiles& files, const std::string& socketPath,
                                      const std::vector<ServedDisc>& drives) {
  std::vector<std::string> paths = {files.hostDir, files.ruffleDir, files.extensionDir};
  if (!socketPath.empty()) paths.push_back(socketPath.substr(0, socketPath.rfind('/')));
  for (const ServedDisc& drive : drives) {
    if (IsFolder(drive.folder)) paths.push_back(drive.folder);
  }
  std::vector<std::string> real;
  for (const std::string& path : paths) {
    if (auto found = RealPath(path)) real.push_back(*found);
  }
  return real;
}

}  // namespace flashhost
