// download_bench URL TARGET: one DownloadFile with the platform's client;
// prints the result code, the seconds it took and the peak resident memory.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>

#include "base/text.h"
#include "bridge/files/download.h"
#include "bridge/files/transport_error.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: download_bench URL TARGET\n");
    return 2;
  }
  auto transport = MakeHttpTransport(u"tobrin");
  auto start = std::chrono::steady_clock::now();
  std::int32_t code = 0;
  try {
    code = DownloadFile(text::Utf8ToUtf16(argv[1]), text::Utf8ToUtf16(argv[2]), *transport);
  } catch (const TransportError& e) {
    std::fprintf(stderr, "transport error: %s\n", e.what());
    return 1;
  }
  std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%d %.6f %ld\n", code, seconds.count(), usage.ru_maxrss);
  return code == kDownloadOk ? 0 : 1;
}
