/*
 * Frames messages on a byte stream as a four-byte length in the machine's own byte order, then the
 * body. WriteAll and ReadAll loop because one call may move only part of the bytes.
 */
#include "flashhost/linux/call_wire.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace flashhost::wire {

namespace {

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    // A signal came before any byte was written, so the same write is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

bool ReadAll(int fd, char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = read(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    // Zero means the other end closed; a message cut short there counts as failed.
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool SendMessage(int fd, std::string_view message) {
  if (message.size() > kMaxMessageBytes) return false;
  // One write for header and body: two small writes would cost a wake-up each.
  std::string frame(sizeof(std::uint32_t), '\0');
  auto length = static_cast<std::uint32_t>(message.size());
  std::memcpy(frame.data(), &length, sizeof length);
  frame.append(message);
  return WriteAll(fd, frame.data(), frame.size());
}

std::optional<std::string> ReceiveMessage(int fd) {
  std::uint32_t length = 0;
  if (!ReadAll(fd, reinterpret_cast<char*>(&length), sizeof length)) return std::nullopt;
  // Checked before the allocation, as a length field can claim nearly 4 GiB.
  if (length > kMaxMessageBytes) return std::nullopt;
  std::string message(length, '\0');
  if (!ReadAll(fd, message.data(), length)) return std::nullopt;
  return message;
}

}  // namespace flashhost::wire
