/*
 * Maps a movie's path through a virtual hook, then hands it to the free function of the same name,
 * which `::` selects over the member.
 */
#include "bridge/files/file_services.h"

#include "bridge/files/download.h"

FileServices::FileServices(std::unique_ptr<ProcessLauncher> launcher,
                           std::unique_ptr<HttpTransport> transport)
    : m_launcher(std::move(launcher)), m_transport(std::move(transport)) {}

bool FileServices::OpenFolder(std::u16string_view path) {
  return ::OpenFolder(LocalFolder(path), *m_launcher);
}

// LocalFile returns a temporary string that lives until the call returns, so the view of it stays
// valid throughout.
std::int32_t FileServices::DownloadFile(std::u16string_view url, std::u16string_view target) {
  return ::DownloadFile(url, LocalFile(target), *m_transport);
}

std::unique_ptr<FileServices> MakeFileServices(std::u16string_view applicationName) {
  return std::make_unique<FileServices>(MakeProcessLauncher(), MakeHttpTransport(applicationName));
}
