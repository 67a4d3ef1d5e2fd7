// Any bytes as a disc image file: opening, listing, looking up and reading
// never crash, and a file read is never longer than its entry says.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "disc/linux/disc_image.h"

namespace {

const std::string& ImagePath() {
  static const std::string path = [] {
    char pattern[] = "/tmp/tobrin-image-fuzz-XXXXXX";
    int fd = mkstemp(pattern);
    if (fd < 0) std::abort();
    close(fd);
    std::atexit([] { unlink(ImagePath().c_str()); });
    return std::string(pattern);
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(ImagePath().c_str(), "wb");
  if (!file) std::abort();
  std::fwrite(data, 1, size, file);
  std::fclose(file);

  auto image = disc::DiscImage::Open(ImagePath());
  if (!image) return 0;
  for (const char* path : {"index.swf", "BOOK.SWF", "课程/第一课.swf", "sub/deep/x", "a/../b"}) {
    if (auto entry = image->Find(path)) {
      if (auto content = image->Read(*entry)) {
        if (content->size() != entry->size) std::abort();
      }
    }
  }
  // Every entry of the root, and of each folder in it.
  if (const auto* root = image->List("")) {
    const auto entries = *root;
    for (const auto& entry : entries) {
      if (entry.folder) {
        image->List(entry.diskName);
      } else if (auto content = image->Read(entry)) {
        if (content->size() != entry.size) std::abort();
      }
    }
  }
  return 0;
}
