// The folder browser (explorer) and downloader (WinINet) of the Windows
// program.
#pragma once

#include "bridge/file_services.h"

class WinFileServices : public FileServices {
 public:
  void OpenFolder(std::u16string_view path) override;
  std::int32_t DownloadFile(std::u16string_view url, std::u16string_view target) override;
};
