// The HTTP server on 127.0.0.1 that the test movies talk to in the Linux
// program's tests: each GET it receives waits for the test to give the
// answer's body, so a movie's report is answered with what it calls next.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

class MovieServer {
 public:
  MovieServer();
  ~MovieServer();

  // "http://127.0.0.1:PORT"
  std::string Origin() const;

  // The next request's path and query, once it has arrived.
  std::optional<std::string> NextRequest(std::chrono::seconds timeout);
  // Answers the request NextRequest gave last, with this body.
  void Answer(const std::string& body);
  // Answers it with the start of a body of `total` bytes, then sends nothing
  // more until the client closes the connection (or the server stops).
  void AnswerPart(const std::string& part, std::size_t total);

 private:
  void Serve();

  int m_listenFd = -1;
  int m_port = 0;
  std::thread m_thread;
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::deque<std::string> m_requests;
  std::optional<std::string> m_answer;
  std::optional<std::size_t> m_answerTotal;
  bool m_stopping = false;
};

// The value of `name` in a path's query, percent-decoded ("+" is a blank).
std::string QueryValue(const std::string& pathAndQuery, const std::string& name);
