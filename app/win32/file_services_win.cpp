#include "app/win32/file_services_win.h"

// The file browser launcher and the WinINet download join here once they
// exist; until then the two commands reach nothing.
void WinFileServices::OpenFolder(std::u16string_view) {}

std::int32_t WinFileServices::DownloadFile(std::u16string_view, std::u16string_view) {
  return 0;
}
