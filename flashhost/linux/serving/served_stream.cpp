#include "flashhost/linux/serving/served_stream.h"

#include <cstdint>
#include <string>

#include "flashhost/linux/serving/detail/image_stream.h"

namespace flashhost {

namespace {

// Files of a disc image up to this size are read whole, in one go; longer
// ones are streamed.
constexpr std::uint32_t kReadWholeLimit = 1024 * 1024;  // bytes

// A file inside a disc image: short ones whole, long ones (videos) from
// the image as they play. Null when it cannot be read.
GInputStream* OpenImageEntry(const disc::ServedFile& file, goffset& size) {
  const disc::DiscImage::Entry& entry = file.entry;
  if (entry.size <= kReadWholeLimit) {
    auto content = file.image->Read(entry);
    if (!content) return nullptr;
    size = static_cast<goffset>(content->size());
    auto* held = new std::string(std::move(*content));
    GBytes* bytes = g_bytes_new_with_free_func(
        held->data(), held->size(), [](gpointer data) { delete static_cast<std::string*>(data); },
        held);
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    g_bytes_unref(bytes);
    return stream;
  }
  auto offset = file.image->OffsetOf(entry);
  if (!offset) return nullptr;
  size = static_cast<goffset>(entry.size);
  return NewFileRangeStream(file.image->Path(), *offset, entry.size);
}

GInputStream* OpenLocalFile(const std::string& path, goffset& size) {
  GFile* handle = g_file_new_for_path(path.c_str());
  GFileInputStream* fileStream = g_file_read(handle, nullptr, nullptr);
  if (fileStream) {
    GFileInfo* info = g_file_input_stream_query_info(fileStream, G_FILE_ATTRIBUTE_STANDARD_SIZE,
                                                     nullptr, nullptr);
    if (info) {
      size = g_file_info_get_size(info);
      g_object_unref(info);
    }
  }
  g_object_unref(handle);
  return fileStream ? G_INPUT_STREAM(fileStream) : nullptr;
}

}  // namespace

GInputStream* OpenServedFile(const disc::ServedFile& file, goffset& size) {
  return file.image ? OpenImageEntry(file, size) : OpenLocalFile(file.path, size);
}

}  // namespace flashhost
