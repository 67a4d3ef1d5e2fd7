// The folder and download commands of the Linux program: movies' Windows
// paths ("d:/qavo.rar") lead where the drive map says, over libcurl and
// xdg-open.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "bridge/files/file_services.h"
#include "bridge/files/linux/curl_transport.h"
#include "disc/linux/disc_files.h"
#include "player/linux/drive_map.h"

class DriveMappedFiles : public FileServices {
 public:
  // The map and the disc images outlive the services.
  DriveMappedFiles(const DriveMap& drives, const disc::DiscFiles& discs,
                   std::unique_ptr<CurlTransport> transport);

  // The drive map's path, on a disc with its names as the disc writes them;
  // what it cannot map goes on as the movie wrote it.
  std::u16string LocalFile(std::u16string_view path) const override;
  // A file browser cannot show a folder inside a disc image: the folder that
  // holds the image stands for it.
  std::u16string LocalFolder(std::u16string_view path) const override;

  // The client downloads go over, for a progress window to watch.
  CurlTransport& Transport() { return m_transport; }

 private:
  DriveMappedFiles(const DriveMap& drives, const disc::DiscFiles& discs, CurlTransport& transport,
                   std::unique_ptr<CurlTransport>&& owned);

  const DriveMap& m_drives;
  const disc::DiscFiles& m_discs;
  CurlTransport& m_transport;
};
