/*
 * Checks paths both as text and on disk. ResolveInside joins the two: StaysBelow refuses a request
 * by its text, RealPath then follows the links of root and target, and IsBelow compares the
 * results. NamesBelowDrive touches no disk, and drops a ".." too many where StaysBelow refuses the
 * path.
 */
#include "disc/linux/path_rules.h"

#include <sys/stat.h>

#include <cstdlib>
#include <memory>

namespace disc {

std::optional<std::string> RealPath(const std::string& path) {
  // Given a null buffer, realpath allocates the result with malloc, hence free as the deleter.
  std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr), &std::free);
  if (!real) return std::nullopt;
  return std::string(real.get());
}

bool IsBelow(std::string_view path, std::string_view root) {
  // The general test would want a second "/" after the root's own and so refuse "/a".
  if (root == "/") return path.size() > 1 && path.front() == '/';
  return path.size() > root.size() && path.substr(0, root.size()) == root &&
         path[root.size()] == '/';
}

bool StaysBelow(std::string_view relative) {
  // realpath stops at a NUL, so it would look up a shorter path than the one checked here.
  if (relative.find('\0') != std::string_view::npos) return false;
  std::size_t start = 0;
  while (start <= relative.size()) {
    std::size_t end = relative.find('/', start);
    if (end == std::string_view::npos) end = relative.size();
    if (relative.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

std::optional<std::string> ResolveInside(const std::string& root, std::string_view relative) {
  // Checked on the text first, so that not even a lookup leaves the root.
  if (!StaysBelow(relative)) return std::nullopt;

  // The root's own links are resolved too, or a linked root would never match its files' real
  // paths.
  auto realRoot = RealPath(root);
  if (!realRoot) return std::nullopt;
  auto real = RealPath(*realRoot + "/" + std::string(relative));
  if (!real) return std::nullopt;
  // A symbolic link may still point outside.
  if (!IsBelow(*real, *realRoot)) return std::nullopt;
  struct stat info {};
  if (stat(real->c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return real;
}

std::vector<std::string> NamesBelowDrive(std::string_view path) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view name = path.substr(start, end - start);
    if (name == "..") {
      if (!names.empty()) names.pop_back();
    } else if (!name.empty() && name != ".") {
      names.emplace_back(name);
    }
    start = end + 1;
  }
  return names;
}

}  // namespace disc
