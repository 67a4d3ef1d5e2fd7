// Which files the Flash host's web view may fetch, and how they are sent.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace flashhost {

// The Content-Type a served file is sent with, chosen by its name. A name
// without a known extension is a movie: playlist entries such as "start"
// carry none.
std::string ContentTypeFor(std::string_view fileName);

// The regular file that `relative` (a decoded URI path below `root`) names,
// as an absolute path. Nothing when it would leave the root (through "..", an
// absolute part or a symbolic link) or names no regular file.
std::optional<std::string> ResolveInside(const std::string& root, std::string_view relative);

// A path with every byte outside the unreserved set and "/" percent-encoded.
std::string EscapeUriPath(std::string_view path);

}  // namespace flashhost

namespace flashhost {

// The folders the web view may read from: the host page's, Ruffle's, and the
// folder of every movie the host has been asked to play.
class ServedRoots {
 public:
  ServedRoots(std::string hostDir, std::string ruffleDir);

  // The address the web view loads a movie file from; its folder becomes
  // a movie root.
  std::string MovieUrl(const std::string& moviePath);

  // The file a request path (percent-decoded, without the leading "/")
  // names, or nothing when it is outside every root.
  std::optional<std::string> Resolve(std::string_view requestPath) const;

 private:
  std::string m_hostDir;
  std::string m_ruffleDir;
  std::vector<std::string> m_movieRoots;
};

}  // namespace flashhost
