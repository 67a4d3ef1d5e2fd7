#include "tests/support/linux/program_fixture.h"

#include <cstdlib>
#include <cstring>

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
  return at == std::string::npos ? -1 : std::atol(json.c_str() + at + field.size() + 3);
}
std::string JsonString(const std::string& json, const std::string& field) {
  std::size_t at = json.find("\"" + field + "\":\"");
  if (at == std::string::npos) return "(none)";
  at += field.size() + 4;
  return json.substr(at, json.find('"', at) - at);
}

long ResidentKiB(pid_t process) {
  std::ifstream status("/proc/" + std::to_string(process) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return 0;
}

pid_t ParentOf(pid_t process) {
  std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return -1;
  // "PID (COMM) STATE PPID ...": the name may hold blanks and parentheses.
  std::size_t close = line.rfind(')');
  return close == std::string::npos ? -1 : std::atoi(line.c_str() + close + 4);
}

pid_t WebProcessOf(pid_t program) {
  for (const auto& entry : fs::directory_iterator("/proc")) {
    pid_t process = std::atoi(entry.path().filename().c_str());
    if (process <= 0) continue;
    std::ifstream cmdline(entry.path() / "cmdline");
    std::string command;
    std::getline(cmdline, command, '\0');  // the program, not its arguments
    if (command.find("WebKitWebProcess") == std::string::npos) continue;
    for (pid_t up = ParentOf(process); up > 1; up = ParentOf(up)) {
      if (up == program) return process;
    }
  }
  return -1;
}

std::string FindWindow(const std::string& title) {
  std::string ids = Shell("xdotool search --onlyvisible --name '^" + title + "$'");
  return ids.substr(0, ids.find('\n'));
}

std::string WaitForWindow(const std::string& title) {
  std::string window;
  Eventually([&] { return !(window = FindWindow(title)).empty(); });
  return window;
}
