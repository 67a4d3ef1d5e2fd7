// How a movie's call travels between the web process and the program: one
// message each way over a local stream socket, a 32-bit length in host byte
// order followed by that many bytes of UTF-8.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace flashhost::wire {

// A call request longer than this is refused rather than read.
inline constexpr std::uint32_t kMaxMessageBytes = 16u << 20;

// The reply message starts with one of these, then the reply's text.
inline constexpr char kReplySet = '1';
inline constexpr char kNoReply = '0';

// Messages from the web process that are not calls start with a byte no call
// request starts with ('<'), and get no reply. The extension sends a handshake once
// the host page's window can call, naming its wire version: a program hears
// no handshake from an extension that failed to load or is of another build.
inline constexpr char kHandshake = '\x01';
inline constexpr std::string_view kHandshakeMessage = "\x01tobrin-calls 1";
// A report of the page's: its kind's letter (host_protocol.h), then its
// text.
inline constexpr char kReport = '\x02';

// Blocking: exactly `size` bytes, or false at the end of the data or on an
// error.
bool ReadAll(int fd, char* data, std::size_t size);

// Blocking; false when the peer is gone.
bool SendMessage(int fd, std::string_view message);

// Reads one end's messages, taking in whatever has arrived at each read, so
// that a message usually costs one read rather than one for its length and
// one for its text.
class MessageReader {
 public:
  explicit MessageReader(int fd) : m_fd(fd) {}

  // Blocking: the next message; nothing at the end of the data, on an error,
  // or for a message over kMaxMessageBytes.
  std::optional<std::string> Receive();
  // Whether the next message has arrived whole already.
  bool HasMessage() const;
  // Takes in what arrives within `spin` without going to sleep, as long as no
  // whole message is there: a message that comes within microseconds is then
  // read without the cost of waking up, which is most of a round trip's.
  // Returns at once on a single processor, where spinning only keeps the
  // other end from running. Whether a whole message is there.
  bool SpinFor(std::chrono::microseconds spin);

 private:
  enum class Read { kSome, kNothingYet, kEnd };
  // The length the buffered message announces, when its length has arrived.
  std::optional<std::uint32_t> NextLength() const;
  // Reads what has arrived, at least the rest of the message begun; with
  // `wait`, waits until something arrives.
  Read ReadSome(bool wait);

  int m_fd;
  // Bytes [m_start, m_end) have arrived and are not taken yet.
  std::vector<char> m_buffer;
  std::size_t m_start = 0;
  std::size_t m_end = 0;
};

}  // namespace flashhost::wire
