// Downloads one URL into one target with the platform's HTTP client, as the
// program does: a download the tests can kill mid-body.
//
//     download_helper URL TARGET
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "base/text.h"
#include "bridge/files/download.h"

namespace {

int Run(const std::u16string& url, const std::u16string& target) {
  try {
    std::unique_ptr<HttpTransport> transport = MakeHttpTransport(u"tobrin");
    return DownloadFile(url, target, *transport) == kDownloadOk ? 0 : 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "download_helper: %s\n", error.what());
    return 2;
  }
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return 3;
  return Run(reinterpret_cast<const char16_t*>(argv[1]),
             reinterpret_cast<const char16_t*>(argv[2]));
}
#else
int main(int argc, char** argv) {
  if (argc != 3) return 3;
  return Run(text::Utf8ToUtf16(argv[1]), text::Utf8ToUtf16(argv[2]));
}
#endif
