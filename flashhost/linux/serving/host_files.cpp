#include "flashhost/linux/serving/host_files.h"

#include <filesystem>
#include <system_error>

#include "base/linux/program_file.h"
#include "base/text.h"
#include "disc/linux/path_rules.h"
#include "flashhost/linux/page/host_protocol.h"

namespace flashhost {

namespace {

// Ruffle's module is named after its content hash: any one will do. Named
// by its pattern when there is none, for the user to be told.
std::string RuffleModule(const std::string& ruffleDir) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(ruffleDir, error)) {
    const std::string name = entry.path().filename().string();
    if (text::EndsWith(name, ".wasm")) {
      return ruffleDir + "/" + name;
    }
  }
  return ruffleDir + "/*.wasm";
}

}  // namespace

HostFiles HostFilesUnder(const std::string& prefix) {
  // Absolute and without "bin/..": the sandboxed web process is shown these
  // folders alone, and would find no "bin" to walk through.
  const std::string root = disc::RealPath(prefix).value_or(prefix);
  std::string host = root + "/share/tobrin/host";
  return {host, host + "/ruffle", root + "/lib/tobrin"};
}

HostFiles FindHostFiles() {
  return HostFilesUnder(ProgramFolder().value_or(".") + "/..");
}

std::vector<HostFile> ListHostFiles(const HostFiles& files) {
  std::vector<HostFile> list = {
      {HostPageFile(files), true},
      {files.hostDir + "/host.js", true},
      {files.ruffleDir + "/ruffle.js", true},
      {RuffleModule(files.ruffleDir), true},
      {ExtensionFile(files), true},
      {files.hostDir + "/" + kScriptPrefix + "start.mjs", true},
  };
  // The device fonts: Ruffle's own font draws the Latin text without them.
  for (const char* font : kDeviceFontFiles) list.push_back({files.hostDir + "/" + font, false});
  return list;
}

std::string HostPageFile(const HostFiles& files) {
  return files.hostDir + "/host.html";
}

std::string ExtensionFile(const HostFiles& files) {
  return files.extensionDir + "/libtobrin-calls.so";
}

}  // namespace flashhost
