// The player window's folder and download commands, the same on every
// platform: a movie's path is mapped to the machine's, then handed to the
// file browser or downloaded into with the HTTP client.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "bridge/files/http_transport.h"
#include "bridge/files/process_launcher.h"

class FileServices {
 public:
  FileServices(std::unique_ptr<ProcessLauncher> launcher, std::unique_ptr<HttpTransport> transport);
  virtual ~FileServices() = default;

  // Shows the folder of a movie's path in the file browser; false when none
  // was started, which the movie is not told.
  bool OpenFolder(std::u16string_view path);
  // Downloads a URL into the file of a movie's path: a result code of
  // DownloadFile (0 or negative). Transport failures are thrown.
  std::int32_t DownloadFile(std::u16string_view url, std::u16string_view target);

  // The path-mapping hooks: where a movie's path leads on this machine. The
  // path as written unless a platform maps it (the drive map on Linux).
  virtual std::u16string LocalFile(std::u16string_view path) const { return std::u16string(path); }
  // The folder the file browser is given for a movie's path: its LocalFile
  // unless the platform knows better.
  virtual std::u16string LocalFolder(std::u16string_view path) const { return LocalFile(path); }

 private:
  std::unique_ptr<ProcessLauncher> m_launcher;
  std::unique_ptr<HttpTransport> m_transport;
};

// The platform's file browser and HTTP client, which announces the program by
// `applicationName`; paths go through unchanged.
std::unique_ptr<FileServices> MakeFileServices(std::u16string_view applicationName);
