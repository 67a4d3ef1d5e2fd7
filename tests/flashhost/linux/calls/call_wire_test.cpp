/*
 * Checks the framing of messages on a stream socket, where each message follows its length. The
 * test writes raw bytes to one end of a socket pair and a `MessageReader` takes messages from the
 * other. A single read may end inside a message or bring several, so the cases vary how the bytes
 * arrive, what length is claimed and where the stream ends.
 */
#include "flashhost/linux/calls/detail/call_wire.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

using flashhost::wire::MessageReader;

namespace {

// Takes the length apart from the body, so that a test can claim more than it sends. The length is
// copied as it lies in memory, in the machine's own byte order.
std::string Frame(std::uint32_t length, const std::string& body) {
  std::string frame(sizeof length, '\0');
  std::memcpy(frame.data(), &length, sizeof length);
  return frame + body;
}

std::string Frame(const std::string& message) {
  return Frame(static_cast<std::uint32_t>(message.size()), message);
}

// A fresh socket pair for each test; the test writes raw bytes to one end.
class WireTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0); }
  void TearDown() override {
    close(fds[0]);
    CloseWriter();
  }
  // Writes `bytes` in pieces of `piece` bytes from another thread, so that
  // reads end anywhere in a message, its length included.
  std::thread WriteInPieces(std::string bytes, std::size_t piece) {
    // The bytes are moved into the thread, which therefore does not depend on the caller's string,
    // but it uses the fixture's socket, so it must be joined before the test ends. A short or
    // failed write ends it.
    return std::thread([this, bytes = std::move(bytes), piece] {
      for (std::size_t at = 0; at < bytes.size(); at += piece) {
        std::size_t n = std::min(piece, bytes.size() - at);
        if (write(fds[1], bytes.data() + at, n) != static_cast<ssize_t>(n)) return;
      }
    });
  }
  // Marks the descriptor as closed, so that `TearDown` does not close it again, when the number
  // might belong to something else.
  void CloseWriter() {
    if (fds[1] >= 0) close(fds[1]);
    fds[1] = -1;
  }

  int fds[2] = {-1, -1};
};

// Pieces of one and three bytes split even the length field, and the last size sends the whole
// stream in one write. The empty message must arrive as a message and not as the end. Writing from
// another thread lets reading go on meanwhile, as the 40000-byte message might not fit the
// socket's buffer.
TEST_F(WireTest, ReadsMessagesHoweverTheBytesArrive) {
  const std::vector<std::string> messages = {"<invoke name=\"a\"/>", "", std::string(40000, 'x'),
                                             std::string("nul\0inside", 10), "last"};
  std::string stream;
  for (const auto& message : messages) stream += Frame(message);
  for (std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{4097}, stream.size()}) {
    SCOPED_TRACE(piece);
    MessageReader reader(fds[0]);
    std::thread writer = WriteInPieces(stream, piece);
    for (const auto& expected : messages) EXPECT_EQ(reader.Receive(), expected);
    writer.join();
    EXPECT_FALSE(reader.HasMessage());
  }
}

// `HasMessage` tells of messages already read into the reader, not of bytes still in the socket.
// It is therefore false before the first `Receive` and true after it, when the second message came
// along with the first.
TEST_F(WireTest, MessagesThatArriveTogetherAreKeptForLater) {
  MessageReader reader(fds[0]);
  ASSERT_TRUE(flashhost::wire::SendMessage(fds[1], "\x02ltrace"));
  ASSERT_TRUE(flashhost::wire::SendMessage(fds[1], "<invoke name=\"b\"/>"));
  EXPECT_FALSE(reader.HasMessage());  // nothing read yet
  EXPECT_EQ(reader.Receive(), "\x02ltrace");
  EXPECT_TRUE(reader.HasMessage());
  EXPECT_EQ(reader.Receive(), "<invoke name=\"b\"/>");
  EXPECT_FALSE(reader.HasMessage());
}

TEST_F(WireTest, AnOverlongLengthIsRefusedUnread) {
  MessageReader reader(fds[0]);
  // The length claims one byte more than the limit, but two bytes follow. The writing end stays
  // open, so a reader that waited for the body would hang here.
  std::thread writer = WriteInPieces(Frame(flashhost::wire::kMaxMessageBytes + 1, "xx"), 64);
  EXPECT_FALSE(reader.Receive());
  writer.join();
}

TEST_F(WireTest, AMessageCutShortEndsTheReading) {
  MessageReader reader(fds[0]);
  // A frame is a 4-byte length and the body, so the first 7 bytes of the second one hold its
  // length and "cut".
  std::string bytes = Frame("whole") + Frame("cut short").substr(0, 7);
  ASSERT_EQ(write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  // Closing the writer makes the reader see the end of the stream; otherwise the second `Receive`
  // would wait for the missing six bytes.
  CloseWriter();
  EXPECT_EQ(reader.Receive(), "whole");
  EXPECT_FALSE(reader.Receive());
}

}  // namespace
