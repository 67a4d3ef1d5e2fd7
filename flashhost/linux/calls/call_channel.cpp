#include "flashhost/linux/calls/call_channel.h"

#include <glib-unix.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

#include "base/linux/run_folders.h"
#include "flashhost/linux/calls/detail/call_wire.h"

namespace flashhost {

namespace {

constexpr char kFolderPrefix[] = "tobrin-";
constexpr char kSocketName[] = "calls";

// A movie asking many questions in a row (a loop over stored values, say)
// has the next one answered without a pass through the main loop, which
// looks at every source of the window system's first. After an answer the
// channel looks for the next call without sleeping for a moment, then waits
// a little longer for it, for at most kBurstLimit in all, then returns to the
// main loop.
constexpr auto kNextCallSpin = std::chrono::microseconds(60);
constexpr auto kNextCallWait = std::chrono::microseconds(200);
constexpr auto kBurstLimit = std::chrono::milliseconds(8);

bool NextArrivesWithin(int fd, std::chrono::microseconds wait) {
  pollfd polled{fd, POLLIN, 0};
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(wait);
  timespec timeout{static_cast<time_t>(seconds.count()),
                   static_cast<long>(std::chrono::nanoseconds(wait - seconds).count())};
  return ppoll(&polled, 1, &timeout, nullptr) > 0;
}

}  // namespace

struct CallChannel::Connection {
  CallChannel* channel;
  int fd;
  unsigned source;
  wire::MessageReader reader;
};

void CallChannel::RemoveLeftovers() {
  runfolders::ForEachLeftover(g_get_tmp_dir(), kFolderPrefix, [](const std::string& folder) {
    g_unlink((folder + "/" + kSocketName).c_str());
    g_rmdir(folder.c_str());
  });
}

CallChannel::CallChannel(Handler handler, HandshakeHandler onHandshake, ReportHandler onReport)
    : m_handler(std::move(handler)),
      m_onHandshake(std::move(onHandshake)),
      m_onReport(std::move(onReport)) {
  // The owner's pid in the name tells a later run whether the folder is a
  // leftover of a run that died without its exit step.
  m_folder = runfolders::Make(g_get_tmp_dir(), kFolderPrefix);
  if (m_folder.empty()) return;
  std::string path = m_folder + "/" + kSocketName;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 4) != 0) {
    close(fd);
    return;
  }
  m_listenFd = fd;
  m_socketPath = path;
  m_listenSource = g_unix_fd_add(fd, G_IO_IN, reinterpret_cast<GUnixFDSourceFunc>(&OnAccept), this);
}

CallChannel::~CallChannel() {
  while (!m_connections.empty()) Drop(m_connections.back());
  if (m_listenSource) g_source_remove(m_listenSource);
  if (m_listenFd >= 0) close(m_listenFd);
  if (!m_socketPath.empty()) g_unlink(m_socketPath.c_str());
  if (!m_folder.empty()) g_rmdir(m_folder.c_str());
}

int CallChannel::OnAccept(int fd, unsigned, void* self) {
  auto* channel = static_cast<CallChannel*>(self);
  int peer = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
  if (peer < 0) return G_SOURCE_CONTINUE;
  auto* connection = new Connection{channel, peer, 0, wire::MessageReader(peer)};
  connection->source = g_unix_fd_add(peer, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR),
                                     reinterpret_cast<GUnixFDSourceFunc>(&OnRequest), connection);
  channel->m_connections.push_back(connection);
  return G_SOURCE_CONTINUE;
}

int CallChannel::OnRequest(int fd, unsigned, void* data) {
  auto* connection = static_cast<Connection*>(data);
  CallChannel* channel = connection->channel;
  const auto burstEnd = std::chrono::steady_clock::now() + kBurstLimit;
  bool answered = false;
  do {
    if (!channel->ReceiveMessage(*connection, answered)) {
      channel->Drop(connection);
      return G_SOURCE_REMOVE;
    }
    // Only a question (a call with a reply) keeps the burst going: what a
    // command starts (a window's new state, the next movie, the run's end)
    // goes on in the main loop at once.
  } while (connection->reader.HasMessage() ||
           (answered && std::chrono::steady_clock::now() < burstEnd &&
            (connection->reader.SpinFor(kNextCallSpin) || NextArrivesWithin(fd, kNextCallWait))));
  return G_SOURCE_CONTINUE;
}

bool CallChannel::ReceiveMessage(Connection& connection, bool& answered) {
  answered = false;
  // The web process is blocked until it has the reply, so the whole request
  // is there or coming, and nothing else arrives meanwhile.
  auto request = connection.reader.Receive();
  if (!request) return false;
  if (!request->empty() && (*request)[0] == wire::kHandshake) {
    if (*request == wire::kHandshakeMessage && m_onHandshake) m_onHandshake();
    return true;
  }
  if (!request->empty() && (*request)[0] == wire::kReport) {
    if (request->size() >= 2 && m_onReport) m_onReport((*request)[1], request->substr(2));
    return true;
  }
  std::optional<std::string> reply;
  try {
    reply = m_handler(*request);
  } catch (...) {
    // The handler's owner reports its own failures; the movie gets null.
  }
  std::string message(1, reply ? wire::kReplySet : wire::kNoReply);
  if (reply) message += *reply;
  answered = reply.has_value();
  return wire::SendMessage(connection.fd, message);
}

void CallChannel::Drop(Connection* connection) {
  // Removing the source of the callback that is running is allowed; the
  // callback then returns G_SOURCE_REMOVE, which GLib accepts for a removed source.
  g_source_remove(connection->source);
  close(connection->fd);
  m_connections.erase(std::find(m_connections.begin(), m_connections.end(), connection));
  delete connection;
}

}  // namespace flashhost
