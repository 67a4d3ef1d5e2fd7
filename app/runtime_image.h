// The Flash runtime image as the Windows program hands it to the Flash host
// library: read whole into a buffer of fixed size. Nothing in it is Windows',
// so its reading is tested on every platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct RuntimeImage {
  // The buffer, zero behind the bytes read; null when nothing was read.
  std::unique_ptr<std::uint8_t[]> bytes;
  // How many bytes were read from the file.
  std::size_t size = 0;
};

// Hands out a zero-filled buffer of `capacity` bytes; null when it cannot.
using ImageBufferSource = std::function<std::unique_ptr<std::uint8_t[]>(std::size_t capacity)>;

// A zero-filled buffer of `capacity` bytes from the heap; null when there is
// no room for it.
std::unique_ptr<std::uint8_t[]> TakeImageBuffer(std::size_t capacity);

// Reads the file at `path` into one buffer of `capacity` bytes, in one
// request: a longer file is cut, an empty one is read as 0 bytes. The buffer
// is taken only once the file is open; without the file or the buffer,
// nothing is read.
RuntimeImage ReadRuntimeImage(const std::string& path, std::size_t capacity,
                              const ImageBufferSource& takeBuffer = TakeImageBuffer);
