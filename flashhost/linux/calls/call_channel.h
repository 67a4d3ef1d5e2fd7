// The program's end of the call socket: takes each call request the web
// process sends, runs it on the main loop and sends the reply back.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace flashhost {

// What the program hands the web process extension as it starts: the call
// socket's path, the host page's folder and Ruffle's folder.
inline constexpr char kExtensionDataType[] = "(sss)";

class CallChannel {
 public:
  // Gets the request's text (UTF-8); returns the reply, or nothing for none.
  using Handler = std::function<std::optional<std::string>(const std::string& request)>;

  // Gets the web process extension's handshake, or a report of the page's (its
  // kind's letter, then its text).
  using HandshakeHandler = std::function<void()>;
  using ReportHandler = std::function<void(char kind, const std::string& text)>;

  // Listens on a new socket in a folder only this user can enter.
  explicit CallChannel(Handler handler, HandshakeHandler onHandshake = {},
                       ReportHandler onReport = {});
  ~CallChannel();
  CallChannel(const CallChannel&) = delete;
  CallChannel& operator=(const CallChannel&) = delete;

  // Removes the socket folders of this user's earlier runs whose process is
  // gone: runs that died without their exit step.
  static void RemoveLeftovers();

  // Where the web process extension connects; empty when listening failed.
  const std::string& SocketPath() const { return m_socketPath; }

 private:
  struct Connection;
  static int OnAccept(int fd, unsigned condition, void* self);
  static int OnRequest(int fd, unsigned condition, void* connection);
  // Takes one message and answers it when it is a call; false when the
  // connection is to be dropped. `answered` tells whether a reply was set.
  bool ReceiveMessage(Connection& connection, bool& answered);
  void Drop(Connection* connection);

  Handler m_handler;
  HandshakeHandler m_onHandshake;
  ReportHandler m_onReport;
  std::string m_folder;
  std::string m_socketPath;
  int m_listenFd = -1;
  unsigned m_listenSource = 0;
  std::vector<Connection*> m_connections;
};

}  // namespace flashhost
