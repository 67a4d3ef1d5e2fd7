#include "flashhost/linux/links/detail/link_address.h"

#include <glib.h>

#include <optional>
#include <vector>

#include "base/text.h"
#include "disc/linux/path_rules.h"
#include "flashhost/linux/page/host_protocol.h"

namespace flashhost {

namespace {

using text::StartsWith;

bool IsDriveLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The drive and the path after it, of an address a movie made for Windows
// writes: "E:\x", "e:/x", "file:///E:/x", "file:///E|/x", "file://E:/x".
std::optional<std::pair<char, std::string_view>> DrivePath(std::string_view uri) {
  std::string_view rest = uri;
  if (g_ascii_strncasecmp(rest.data(), "file:", 5) == 0) {
    rest.remove_prefix(5);
    while (StartsWith(rest, "/")) rest.remove_prefix(1);
    if (rest.size() < 2 || (rest[1] != ':' && rest[1] != '|')) return std::nullopt;
  } else if (rest.size() < 2 || rest[1] != ':') {
    return std::nullopt;
  }
  if (!IsDriveLetter(rest[0])) return std::nullopt;
  return std::make_pair(g_ascii_toupper(rest[0]), rest.substr(2));
}

// `path` below a drive's root, percent-decoded, read as Windows reads it
// (disc::NamesBelowDrive); nothing when it cannot be decoded or names the
// root itself. The query and fragment are no part of a file's name.
std::optional<std::string> PathBelowRoot(std::string_view path) {
  path = path.substr(0, path.find_first_of("?#"));
  gchar* decoded = g_uri_unescape_segment(path.data(), path.data() + path.size(), nullptr);
  if (!decoded) return std::nullopt;
  const std::vector<std::string> names = disc::NamesBelowDrive(decoded);
  g_free(decoded);
  if (names.empty()) return std::nullopt;
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : "/") + name;
  return joined;
}

LinkedPlace DiscFile(char drive, std::string_view path) {
  std::optional<std::string> below = PathBelowRoot(path);
  if (!below) return {};
  return {LinkedPlace::Kind::kDiscFile, std::string(kDiscPrefix) + drive + "/" + *below};
}

}  // namespace

LinkedPlace ReadLink(std::string_view uri) {
  if (StartsWith(uri, "http://") || StartsWith(uri, "https://")) {
    return {LinkedPlace::Kind::kWeb, std::string(uri)};
  }
  const std::string discRoot = std::string(kHostOrigin) + kDiscPrefix;
  if (StartsWith(uri, discRoot)) {
    std::string_view rest = uri.substr(discRoot.size());
    if (rest.size() < 2 || rest[0] < 'A' || rest[0] > 'Z' || rest[1] != '/') return {};
    // A relative "sub\x" of a movie on the disc comes as below the drive.
    return DiscFile(rest[0], rest.substr(2));
  }
  if (auto drive = DrivePath(uri)) return DiscFile(drive->first, drive->second);
  return {};
}

std::string DrivePathOf(std::string_view discPath) {
  std::string_view rest = discPath.substr(std::string_view(kDiscPrefix).size());
  std::string path = std::string(1, rest.empty() ? '?' : rest[0]) + ":";
  for (char c : rest.substr(rest.empty() ? 0 : 1)) path += c == '/' ? '\\' : c;
  return path;
}

}  // namespace flashhost
