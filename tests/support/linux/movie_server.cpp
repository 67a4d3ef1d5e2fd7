/*
 * Serves HTTP on a loopback port from one background thread, which passes a GET's path to the test
 * and holds the connection until the test supplies a body. Requests travel through a queue and the
 * answer comes back through an optional, under one mutex and one condition variable. Connections
 * are handled one at a time, so a second waits until the first is finished. An answer must follow
 * its request's arrival, which discards any earlier body.
 */
#include "tests/support/linux/movie_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

MovieServer::MovieServer() {
  m_listenFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port is still zero here, so the kernel picks a free one, which getsockname reads back.
  bind(m_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  listen(m_listenFd, 8);
  socklen_t length = sizeof address;
  getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&address), &length);
  m_port = ntohs(address.sin_port);
  m_thread = std::thread([this] { Serve(); });
}

MovieServer::~MovieServer() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stopping = true;
  }
  m_changed.notify_all();
  // Wakes a poll on the listening socket and makes accept fail, so Serve need not wait out its 200
  // ms.
  shutdown(m_listenFd, SHUT_RDWR);
  m_thread.join();
  close(m_listenFd);
}

std::string MovieServer::Origin() const {
  return "http://127.0.0.1:" + std::to_string(m_port);
}

void MovieServer::Serve() {
  while (true) {
    pollfd waiting{m_listenFd, POLLIN, 0};
    if (poll(&waiting, 1, 200) <= 0) {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (m_stopping) return;
      continue;
    }
    int fd = accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return;
    std::string head;
    char buffer[4096];
    while (head.find("\r\n\r\n") == std::string::npos) {
      ssize_t n = read(fd, buffer, sizeof buffer);
      if (n <= 0) break;
      head.append(buffer, static_cast<std::size_t>(n));
    }
    // "GET /path?query HTTP/1.1"
    std::size_t start = head.find(' ');
    std::size_t end = head.find(' ', start + 1);
    std::string method = head.substr(0, start);
    std::string path = start == std::string::npos ? "" : head.substr(start + 1, end - start - 1);
    std::string body;
    std::optional<std::size_t> total;
    // Other methods, such as a preflight OPTIONS, get an empty 200 at once and are not queued for
    // the test.
    if (method == "GET") {
      std::unique_lock<std::mutex> lock(m_mutex);
      m_answer.reset();
      m_requests.push_back(path);
      m_changed.notify_all();
      // Waiting releases the mutex so that Answer can take it; on shutdown the body stays empty.
      m_changed.wait(lock, [this] { return m_answer.has_value() || m_stopping; });
      body = m_answer.value_or("");
      total = m_answerTotal;
      m_answerTotal.reset();
    }
    std::string response =
        "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nAccess-Control-Allow-Origin: *\r\n"
        "Access-Control-Allow-Methods: GET\r\nConnection: close\r\nContent-Length: " +
        std::to_string(total.value_or(body.size())) + "\r\n\r\n" + body;
    ssize_t written = write(fd, response.data(), response.size());
    static_cast<void>(written);
    // A body cut short: silence until the client gives up on it.
    while (total) {
      pollfd peer{fd, POLLIN, 0};
      // A read of zero or less means the client has gone; the time limit lets m_stopping be
      // noticed.
      if (poll(&peer, 1, 200) > 0 && read(fd, buffer, sizeof buffer) <= 0) break;
      std::lock_guard<std::mutex> lock(m_mutex);
      if (m_stopping) break;
    }
    close(fd);
  }
}

std::optional<std::string> MovieServer::NextRequest(std::chrono::seconds timeout) {
  std::unique_lock<std::mutex> lock(m_mutex);
  if (!m_changed.wait_for(lock, timeout, [this] { return !m_requests.empty(); })) {
    return std::nullopt;
  }
  std::string request = m_requests.front();
  m_requests.pop_front();
  return request;
}

void MovieServer::Answer(const std::string& body) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_answer = body;
  }
  m_changed.notify_all();
}

void MovieServer::AnswerPart(const std::string& part, std::size_t total) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Set under the same lock as the body, because Serve wakes on m_answer alone and then reads
    // the total.
    m_answerTotal = total;
    m_answer = part;
  }
  m_changed.notify_all();
}

std::string QueryValue(const std::string& pathAndQuery, const std::string& name) {
  std::size_t at = pathAndQuery.find("?" + name + "=");
  if (at == std::string::npos) at = pathAndQuery.find("&" + name + "=");
  if (at == std::string::npos) return {};
  // Skips delimiter, name and equals sign: in "/index?r=5" the match is at 6 and the value starts
  // at 9.
  std::size_t start = at + name.size() + 2;
  std::string raw = pathAndQuery.substr(start, pathAndQuery.find('&', start) - start);
  std::string out;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    // Without two characters after it, a percent sign is kept as it stands; "%41+b" gives "A b".
    if (raw[i] == '%' && i + 2 < raw.size()) {
      out += static_cast<char>(std::stoi(raw.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += raw[i] == '+' ? ' ' : raw[i];
    }
  }
  return out;
}
