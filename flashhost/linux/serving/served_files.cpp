/*
 * Turns movie paths into addresses for the web view, and the requested paths back into files.
 * MovieUrl puts a movie under its drive's letter or under a number, and Resolve picks the root by
 * the path's prefix and passes the rest to ResolveInside. The numbers are positions in
 * m_singleFiles, so entries are only appended: removing or reordering them would make addresses
 * already handed out name other movies.
 */
#include "flashhost/linux/serving/served_files.h"

#include "base/text.h"
#include "flashhost/linux/page/host_protocol.h"

namespace flashhost {

std::string ContentTypeFor(std::string_view fileName) {
  static constexpr std::pair<std::string_view, std::string_view> kTypes[] = {
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      // Without it Ruffle falls back to a much slower way of compiling itself.
      {".wasm", "application/wasm"},
      {".map", "application/json"},
      {".txt", "text/plain; charset=utf-8"},
      {".xml", "text/xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".mp3", "audio/mpeg"},
      {".ttf", "font/ttf"},
      {".ttc", "font/collection"},
  };
  for (const auto& [extension, type] : kTypes) {
    if (text::EndsWith(fileName, extension)) return std::string(type);
  }
  return "application/x-shockwave-flash";
}

std::string EscapeUriPath(std::string_view path) {
  return text::PercentEncode(path, "/");
}

namespace {

// Takes the place of a null `discs`, so that Resolve can use m_discs without a check.
const disc::DiscFiles kNoImages;

}  // namespace

ServedRoots::ServedRoots(std::string hostDir, std::string ruffleDir, const disc::DiscFiles* discs,
                         std::vector<ServedDisc> drives)
    : m_hostDir(std::move(hostDir)),
      m_ruffleDir(std::move(ruffleDir)),
      m_discs(discs ? discs : &kNoImages),
      m_drives(std::move(drives)) {}

std::string ServedRoots::MovieUrl(const std::string& moviePath) {
  for (const ServedDisc& drive : m_drives) {
    const std::string& root = drive.folder;
    // The closing slash keeps sibling folders out: with a drive at /media/cd, /media/cd2/a.swf
    // does not match. A root that already ends in a slash gets no second one.
    std::string prefix = root.empty() || root.back() != '/' ? root + "/" : root;
    if (text::StartsWith(moviePath, prefix)) {
      return std::string(kHostOrigin) + kDiscPrefix + drive.letter + "/" +
             EscapeUriPath(moviePath.substr(prefix.size()));
    }
  }
  // A movie asked for again keeps its number, so its address stays the same and the list does not
  // grow.
  std::size_t index = 0;
  while (index < m_singleFiles.size() && m_singleFiles[index] != moviePath) ++index;
  if (index == m_singleFiles.size()) m_singleFiles.push_back(moviePath);
  std::size_t slash = moviePath.rfind('/');
  std::string name = slash == std::string::npos ? moviePath : moviePath.substr(slash + 1);
  return std::string(kHostOrigin) + kMoviePrefix + std::to_string(index) + "/" +
         EscapeUriPath(name);
}

std::optional<disc::ServedFile> ServedRoots::Resolve(std::string_view requestPath) const {
  // The prefixed roots are tried first; what matches none of them falls through to the host's
  // folder, where a slash is refused.
  if (text::StartsWith(requestPath, kRufflePrefix)) {
    return m_discs->ResolveInside(m_ruffleDir,
                                  requestPath.substr(std::string_view(kRufflePrefix).size()));
  }
  if (text::StartsWith(requestPath, kDiscPrefix)) {
    // disc/<LETTER>/<path on the disc>
    std::string_view rest = requestPath.substr(std::string_view(kDiscPrefix).size());
    // The shortest rest that passes is like "E/a"; a bare "E/" names no file.
    if (rest.size() < 3 || rest[1] != '/') return std::nullopt;
    for (const ServedDisc& drive : m_drives) {
      // The letter is compared as it stands, so "e/a.swf" does not find drive E.
      if (drive.letter == rest[0]) return m_discs->ResolveInside(drive.folder, rest.substr(2));
    }
    return std::nullopt;
  }
  if (text::StartsWith(requestPath, kMoviePrefix)) {
    // movie/<n>/<the file's own name>, and nothing beside it.
    std::string_view rest = requestPath.substr(std::string_view(kMoviePrefix).size());
    std::size_t slash = rest.find('/');
    // Six digits at most, so index ends no higher than 999999 and cannot overflow.
    if (slash == std::string_view::npos || slash == 0 || slash > 6) return std::nullopt;
    std::size_t index = 0;
    for (char c : rest.substr(0, slash)) {
      if (c < '0' || c > '9') return std::nullopt;
      index = index * 10 + static_cast<std::size_t>(c - '0');
    }
    if (index >= m_singleFiles.size()) return std::nullopt;
    const std::string& file = m_singleFiles[index];
    std::size_t nameAt = file.rfind('/');
    // Without a slash, nameAt is npos and adding 1 wraps to 0, so substr stays valid; the next
    // line then refuses the file, which has no folder to resolve in.
    std::string_view name = std::string_view(file).substr(nameAt + 1);
    if (nameAt == std::string::npos || rest.substr(slash + 1) != name) return std::nullopt;
    // /srv/a.swf splits into /srv and a.swf; for /a.swf the folder would come out empty, hence the
    // "/".
    return m_discs->ResolveInside(nameAt == 0 ? "/" : file.substr(0, nameAt), name);
  }
  if (text::StartsWith(requestPath, kScriptPrefix)) {
    // The page's script, a module a duty, in a folder of its own.
    std::string_view name = requestPath.substr(std::string_view(kScriptPrefix).size());
    if (name.find('/') != std::string_view::npos) return std::nullopt;
    return m_discs->ResolveInside(m_hostDir + "/" + kScriptPrefix, name);
  }
  // The host page's own files sit at the top of its folder.
  if (requestPath.find('/') != std::string_view::npos) return std::nullopt;
  return m_discs->ResolveInside(m_hostDir, requestPath);
}

}  // namespace flashhost
