// A file inside a disc image as a stream: its bytes read from the image file
// as they are asked for, so that a long video on the disc never has to fit in
// memory whole.
#pragma once

#include <gio/gio.h>

#include <cstdint>
#include <string>

namespace flashhost {

// A stream of `size` bytes of the file at `path` from `offset`; null when the
// file cannot be opened.
GInputStream* NewFileRangeStream(const std::string& path, std::uint64_t offset, std::uint64_t size);

}  // namespace flashhost
