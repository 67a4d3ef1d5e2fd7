// The host's own files: where they are installed, and which of them must be
// there for movies to play. Found once, when the program starts.
#pragma once

#include <string>
#include <vector>

namespace flashhost {

// Where the host's own files are.
struct HostFiles {
  std::string hostDir;       // host.html, host.js, the device font
  std::string ruffleDir;     // Ruffle's web build
  std::string extensionDir;  // the web process extension
};

// The installed layout, relative to the running program:
// <prefix>/bin/<program>, <prefix>/share/tobrin/host, <prefix>/lib/tobrin.
HostFiles FindHostFiles();
HostFiles HostFilesUnder(const std::string& prefix);

struct HostFile {
  std::string path;
  // Nothing plays without it; the others have a stand-in.
  bool needed;
};

// Every file of the host's, in the order the program checks them.
std::vector<HostFile> ListHostFiles(const HostFiles& files);

// The host page, and the extension that carries the page's calls.
std::string HostPageFile(const HostFiles& files);
std::string ExtensionFile(const HostFiles& files);

}  // namespace flashhost
