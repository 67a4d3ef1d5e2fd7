/*
 * Frames messages for a stream socket and cuts the arriving bytes back into messages. SendMessage
 * writes a length and the text; MessageReader keeps bytes not yet taken in one buffer, which
 * ReadSome fills and Receive empties. SpinFor only fills that buffer, so the message still has to
 * be fetched with Receive.
 */
#include "flashhost/linux/calls/detail/call_wire.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace flashhost::wire {

namespace {

// Taken in at one read when more has arrived: more than most call requests
// and replies.
constexpr std::size_t kReadAhead = 16 * 1024;  // bytes

// A stream socket may accept only part of the data, so the loop goes on from where the last write
// stopped.
bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

// On false, the start of `data` may already have been overwritten.
bool ReadAll(int fd, char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = read(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool SendMessage(int fd, std::string_view message) {
  // Refused before a byte is written, so the stream stays in step.
  if (message.size() > kMaxMessageBytes) return false;
  // One write for header and body: two small writes would cost a wake-up each.
  std::string frame(sizeof(std::uint32_t), '\0');
  auto length = static_cast<std::uint32_t>(message.size());
  std::memcpy(frame.data(), &length, sizeof length);
  frame.append(message);
  return WriteAll(fd, frame.data(), frame.size());
}

std::optional<std::uint32_t> MessageReader::NextLength() const {
  std::uint32_t length = 0;
  if (m_end - m_start < sizeof length) return std::nullopt;
  // Copied out because m_start can be at an offset not aligned for a 32-bit read.
  std::memcpy(&length, m_buffer.data() + m_start, sizeof length);
  return length;
}

bool MessageReader::HasMessage() const {
  auto length = NextLength();
  // The subtraction cannot wrap: a length is present only when its own bytes are buffered. An
  // empty message is whole once its length is there.
  return length && m_end - m_start - sizeof *length >= *length;
}

// Called only while no whole message is buffered, which guarantees recv a non-empty space below.
MessageReader::Read MessageReader::ReadSome(bool wait) {
  auto length = NextLength();
  if (length && *length > kMaxMessageBytes) return Read::kEnd;
  if (m_start > 0) {
    std::memmove(m_buffer.data(), m_buffer.data() + m_start, m_end - m_start);
    m_end -= m_start;
    m_start = 0;
  }
  // Room for the rest of this message, and for what follows it.
  const std::size_t whole = sizeof(std::uint32_t) + (length ? *length : 0);
  // A 20000-byte message needs 20004 bytes; a 100-byte one still gets the full kReadAhead.
  if (m_buffer.size() < std::max(whole, kReadAhead)) m_buffer.resize(std::max(whole, kReadAhead));
  ssize_t n;
  do {
    n = recv(m_fd, m_buffer.data() + m_end, m_buffer.size() - m_end, wait ? 0 : MSG_DONTWAIT);
  } while (n < 0 && errno == EINTR);
  if (n < 0 && !wait && (errno == EAGAIN || errno == EWOULDBLOCK)) return Read::kNothingYet;
  if (n <= 0) return Read::kEnd;
  m_end += static_cast<std::size_t>(n);
  return Read::kSome;
}

bool MessageReader::SpinFor(std::chrono::microseconds spin) {
  static const bool severalProcessors = sysconf(_SC_NPROCESSORS_ONLN) > 1;
  if (!severalProcessors) return HasMessage();
  const auto until = std::chrono::steady_clock::now() + spin;
  while (!HasMessage() && std::chrono::steady_clock::now() < until) {
    if (ReadSome(false) == Read::kEnd) return false;
  }
  return HasMessage();
}

std::optional<std::string> MessageReader::Receive() {
  while (!HasMessage()) {
    if (ReadSome(true) != Read::kSome) return std::nullopt;
  }
  const std::uint32_t length = *NextLength();
  std::string message(m_buffer.data() + m_start + sizeof length, length);
  // Bytes of a following message stay buffered: of two 10-byte messages read together, the second
  // starts at 14 and needs no further read.
  m_start += sizeof length + length;
  if (m_start == m_end) {
    m_start = m_end = 0;
    // A long message's room is given back.
    if (m_buffer.size() > kReadAhead) {
      m_buffer.resize(kReadAhead);
      m_buffer.shrink_to_fit();
    }
  }
  return message;
}

}  // namespace flashhost::wire
