/*
 * Defines a GInputStream subclass that gives out one span of a file through a descriptor of its
 * own. NewFileRangeStream opens the file and sets the fields once the object exists. ReadRange
 * then moves next up and left down by the same amount until left is zero. The descriptor belongs
 * to the stream, and whichever of CloseRange and FinalizeRange comes first closes it.
 */
#include "flashhost/linux/serving/detail/image_stream.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

namespace {

struct FileRangeStream {
  // Must stay the first member: GObject treats a pointer to the instance as a pointer to its
  // parent.
  GInputStream parent;
  int fd;
  std::uint64_t next;  // the offset of the next byte in the file
  std::uint64_t left;  // bytes still to give
};

struct FileRangeStreamClass {
  GInputStreamClass parent;
};

GType FileRangeStreamType();

FileRangeStream* AsRange(gpointer object) {
  return G_TYPE_CHECK_INSTANCE_CAST(object, FileRangeStreamType(), FileRangeStream);
}

gssize ReadRange(GInputStream* stream, void* buffer, gsize count, GCancellable*, GError** error) {
  FileRangeStream* range = AsRange(stream);
  const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(count, range->left));
  // Zero tells GIO that the stream has ended, here once left has run out.
  if (wanted == 0) return 0;
  ssize_t got;
  do {
    // The offset is passed explicitly, so the descriptor's own position plays no part; a read
    // interrupted by a signal is tried again.
    got = pread(range->fd, buffer, wanted, static_cast<off_t>(range->next));
  } while (got < 0 && errno == EINTR);
  if (got < 0) {
    g_set_error_literal(error, G_IO_ERROR, g_io_error_from_errno(errno), g_strerror(errno));
    return -1;
  }
  // The image ended before the file: an error, not a short file.
  if (got == 0) {
    g_set_error_literal(error, G_IO_ERROR, G_IO_ERROR_FAILED, "the disc image ends early");
    return -1;
  }
  // A short read is no error: only the bytes got are counted, and the next call goes on right
  // after them.
  range->next += static_cast<std::uint64_t>(got);
  range->left -= static_cast<std::uint64_t>(got);
  return got;
}

gboolean CloseRange(GInputStream* stream, GCancellable*, GError**) {
  FileRangeStream* range = AsRange(stream);
  if (range->fd >= 0) close(range->fd);
  // Keeps FinalizeRange from closing the same number again, when it may already belong to another
  // file.
  range->fd = -1;
  return TRUE;
}

void FinalizeRange(GObject* object) {
  FileRangeStream* range = AsRange(object);
  if (range->fd >= 0) close(range->fd);
  G_OBJECT_CLASS(g_type_class_peek_parent(G_OBJECT_GET_CLASS(object)))->finalize(object);
}

GType FileRangeStreamType() {
  // The static registers the type once, even with several threads asking; GObject refuses a second
  // type of the same name.
  static const GType type = [] {
    GTypeInfo info{};
    info.class_size = sizeof(FileRangeStreamClass);
    info.class_init = [](gpointer klass, gpointer) {
      G_OBJECT_CLASS(klass)->finalize = &FinalizeRange;
      G_INPUT_STREAM_CLASS(klass)->read_fn = &ReadRange;
      G_INPUT_STREAM_CLASS(klass)->close_fn = &CloseRange;
    };
    info.instance_size = sizeof(FileRangeStream);
    return g_type_register_static(G_TYPE_INPUT_STREAM, "TobrinFileRangeStream", &info,
                                  GTypeFlags(0));
  }();
  return type;
}

}  // namespace

namespace flashhost {

GInputStream* NewFileRangeStream(const std::string& path, std::uint64_t offset,
                                 std::uint64_t size) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  auto* range = AsRange(g_object_new(FileRangeStreamType(), nullptr));
  range->fd = fd;
  range->next = offset;
  range->left = size;
  return G_INPUT_STREAM(range);
}

}  // namespace flashhost
