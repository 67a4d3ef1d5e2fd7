/*
 * Gives the tests their view of the running program from outside: shell output, files, fields of
 * reported JSON, processes and windows. The window lookups go through Shell, which drops the exit
 * status, so a failed command looks like one that printed nothing.
 */
#include "tests/support/linux/program_fixture.h"

#include <cstdlib>
#include <cstring>

#include "base/linux/process_table.h"

std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r")) {
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

std::string Content(const fs::path& file) {
  std::ifstream in(file);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

long JsonNumber(const std::string& json, const std::string& field) {
  std::size_t at = json.find("\"" + field + "\":");
  // The 3 covers two quotes and the colon: in {"n":42} the match is at 1 and the number starts at
  // 5. A missing field gives -1.
  return at == std::string::npos ? -1 : std::atol(json.c_str() + at + field.size() + 3);
}
std::string JsonString(const std::string& json, const std::string& field) {
  std::size_t at = json.find("\"" + field + "\":\"");
  if (at == std::string::npos) return "(none)";
  at += field.size() + 4;
  return json.substr(at, json.find('"', at) - at);
}

pid_t WebProcessOf(pid_t program) {
  for (const auto& entry : fs::directory_iterator("/proc")) {
    pid_t process = std::atoi(entry.path().filename().c_str());
    // Names in /proc that are not numbers convert to 0 and are skipped.
    if (process <= 0) continue;
    std::ifstream cmdline(entry.path() / "cmdline");
    std::string command;
    std::getline(cmdline, command, '\0');  // the program, not its arguments
    if (command.find("WebKitWebProcess") == std::string::npos) continue;
    if (processes::Descends(process, program)) return process;
  }
  return -1;
}

std::string FindWindow(const std::string& title) {
  std::string ids = Shell("xdotool search --onlyvisible --name '^" + title + "$'");
  return ids.substr(0, ids.find('\n'));
}

std::string WaitForWindow(const std::string& title) {
  std::string window;
  // Each try overwrites the id, so it is still empty after a timeout.
  Eventually([&] { return !(window = FindWindow(title)).empty(); });
  return window;
}
