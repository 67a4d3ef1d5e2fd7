/*
 * Passes folder and download requests on to the bridge's free functions, with a launcher or
 * transport made for each call.
 */
#include "app/win32/file_services_win.h"

#include <string>

#include "bridge/download.h"
#include "bridge/process_launcher.h"
#include "bridge/win32/wininet_transport.h"
#include "ui/win32/win_app.h"

void WinFileServices::OpenFolder(std::u16string_view path) {
  const std::unique_ptr<ProcessLauncher> launcher = MakeProcessLauncher();
  ::OpenFolder(path, *launcher);
}

std::int32_t WinFileServices::DownloadFile(std::u16string_view url, std::u16string_view target) {
  // The session announces the program by its name.
  const std::wstring& name = WinApp::AppName();
  WinInetTransport transport(std::u16string(name.begin(), name.end()));
  // The leading :: is needed: the plain name would find this method instead.
  return ::DownloadFile(url, target, transport);
}
