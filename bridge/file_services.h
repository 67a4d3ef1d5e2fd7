// The player window's way to the folder browser and the downloader.
#pragma once

#include <cstdint>
#include <string_view>

class FileServices {
 public:
  virtual ~FileServices() = default;
  // Shows a path in the system's file browser.
  virtual void OpenFolder(std::u16string_view path) = 0;
  // Downloads a URL into a file; a result code (0 or negative). Transport
  // failures are thrown.
  virtual std::int32_t DownloadFile(std::u16string_view url, std::u16string_view target) = 0;
};
