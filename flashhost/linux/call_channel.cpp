#include "flashhost/linux/call_channel.h"

#include <glib-unix.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "flashhost/linux/call_wire.h"

namespace flashhost {

CallChannel::CallChannel(Handler handler) : m_handler(std::move(handler)) {
  gchar* folder = g_dir_make_tmp("tobrin-XXXXXX", nullptr);
  if (!folder) return;
  m_folder = folder;
  g_free(folder);
  std::string path = m_folder + "/calls";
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
  auto* connection = new Connection{channel, peer, 0};
  connection->source = g_unix_fd_add(peer, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR),
                                     reinterpret_cast<GUnixFDSourceFunc>(&OnRequest), connection);
  channel->m_connections.push_back(connection);
  return G_SOURCE_CONTINUE;
}

int CallChannel::OnRequest(int fd, unsigned, void* data) {
  auto* connection = static_cast<Connection*>(data);
  CallChannel* channel = connection->channel;
  // The web process is blocked until it has the reply, so the whole request
  // is there or coming, and nothing else arrives meanwhile.
  auto request = wire::ReceiveMessage(fd);
  if (!request) {
    channel->Drop(connection);
    return G_SOURCE_REMOVE;
  }
  std::optional<std::string> reply;
  try {
    reply = channel->m_handler(*request);
  } catch (...) {
    // The handler's owner reports its own failures; the movie gets null.
  }
  std::string message(1, reply ? wire::kReplySet : wire::kNoReply);
  if (reply) message += *reply;
  if (!wire::SendMessage(fd, message)) {
    channel->Drop(connection);
    return G_SOURCE_REMOVE;
  }
  return G_SOURCE_CONTINUE;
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
