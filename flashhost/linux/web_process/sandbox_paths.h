// What of the program's the sandboxed web process may see: only what it
// reads itself.
#pragma once

#include <string>
#include <vector>

#include "flashhost/linux/serving/host_files.h"
#include "flashhost/linux/serving/served_files.h"

namespace flashhost {

// The host's files and Ruffle's, the extension, the call socket's folder
// and the drives' folders (disc images are read by the program), each real:
// absolute and without "..", as WebKit takes them. What does not exist is
// left out.
std::vector<std::string> SandboxPaths(const HostFiles& files, const std::string& socketPath,
                                      const std::vector<ServedDisc>& drives);

}  // namespace flashhost
