/*
 * Reads a file into a buffer from a replaceable source. Callers tell failure by null bytes, since
 * an empty file also has size 0.
 */
#include "app/runtime_image.h"

#include <cstdio>
#include <new>

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

std::unique_ptr<std::uint8_t[]> TakeImageBuffer(std::size_t capacity) {
  // The trailing () zeroes the buffer; nothrow gives null where plain new would throw.
  return std::unique_ptr<std::uint8_t[]>(new (std::nothrow) std::uint8_t[capacity]());
}

RuntimeImage ReadRuntimeImage(const std::string& path, std::size_t capacity,
                              const ImageBufferSource& takeBuffer) {
  RuntimeImage image;
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return image;
  image.bytes = takeBuffer(capacity);
  if (!image.bytes) return image;
  // One request; a short read hands over what was read.
  image.size = std::fread(image.bytes.get(), 1, capacity, file.get());
  return image;
}
