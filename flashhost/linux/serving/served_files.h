// Which files the Flash host's web view may fetch, and how they are sent.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "disc/linux/disc_files.h"

namespace flashhost {

// The Content-Type a served file is sent with, chosen by its name. A name
// without a known extension is a movie: playlist entries such as "start"
// carry none.
std::string ContentTypeFor(std::string_view fileName);

// A path with every byte outside the unreserved set and "/" percent-encoded.
std::string EscapeUriPath(std::string_view path);

// A CD-ROM drive whose whole content movies may read.
struct ServedDisc {
  char letter;         // 'A' to 'Z'
  std::string folder;  // a local folder or a disc image of DiscFiles
};

// What the web view may read: the host page's own files, Ruffle's, every file
// on the CD-ROM drives, and each movie the host was asked to play from
// elsewhere, that one file alone. Nothing else of the user's.
class ServedRoots {
 public:
  // `discs` may be null: then no disc image stands as a folder.
  ServedRoots(std::string hostDir, std::string ruffleDir, const disc::DiscFiles* discs = nullptr,
              std::vector<ServedDisc> drives = {});

  // The address the web view loads a movie file from: below its drive's
  // address when it is on a CD-ROM drive, so that the movie's relative
  // addresses lead to the disc; otherwise an address of the file alone.
  std::string MovieUrl(const std::string& moviePath);

  // The file a request path (percent-decoded, without the leading "/")
  // names, or nothing when it is outside every root.
  std::optional<disc::ServedFile> Resolve(std::string_view requestPath) const;

 private:
  std::string m_hostDir;
  std::string m_ruffleDir;
  const disc::DiscFiles* m_discs;
  std::vector<ServedDisc> m_drives;
  std::vector<std::string> m_singleFiles;
};

}  // namespace flashhost
