// The HTTP client a download runs over: one implementation per platform, and
// stand-ins in tests.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Where a URL leads, once canonicalised and split.
struct HttpTarget {
  std::u16string scheme;  // as written in the URL, e.g. "http"
  std::u16string host;
  std::uint16_t port = 0;  // written in the URL, else the scheme's default
  std::u16string object;   // path, query and all behind host and port
  bool secure = false;     // fetched over TLS, certificate verified
};

// How long the client waits before it gives up on a download: for a
// connection to be made, and for the next byte while the server is silent.
// A server that stops answering would otherwise hold the movie's call for
// ever.
struct TransportLimits {
  std::chrono::milliseconds connect = std::chrono::seconds(30);
  std::chrono::milliseconds stall = std::chrono::seconds(60);
};

// One GET request. Every operation that talks to the server may throw
// TransportError.
class HttpRequest {
 public:
  virtual ~HttpRequest() = default;
  // Sends the request (no headers, no body); redirections are followed, but
  // never from https to anything but https: that is a TransportError.
  virtual void Send() = 0;
  // Status code of the final response; 0 when it cannot be read.
  virtual int QueryStatusCode() = 0;
  // How many body bytes one read can take now. Waits until at least one is
  // ready or the body has ended; 0 means an empty body or a failed count.
  virtual std::uint32_t QueryDataAvailable() = 0;
  // Reads up to `size` body bytes into `buffer`; 0 at the end of the body.
  virtual std::size_t Read(std::uint8_t* buffer, std::size_t size) = 0;
};

class HttpConnection {
 public:
  virtual ~HttpConnection() = default;
  // A GET request for the target's object over HTTP/1.1, so that a chunked
  // body cut short is told from a whole one; null when none.
  virtual std::unique_ptr<HttpRequest> OpenRequest(const HttpTarget& target) = 0;
};

class HttpSession {
 public:
  virtual ~HttpSession() = default;
  // A connection object for the target's host and port; null when none.
  virtual std::unique_ptr<HttpConnection> Connect(const HttpTarget& target) = 0;
};

class HttpTransport {
 public:
  virtual ~HttpTransport() = default;
  // Canonicalises the URL as a browser does and splits it; nothing when it
  // cannot be split. Never touches the network.
  virtual std::optional<HttpTarget> SplitUrl(std::u16string_view url) = 0;
  // A session with the system's proxy settings, or TransportError.
  virtual std::unique_ptr<HttpSession> OpenSession() = 0;
};

// The platform's HTTP client (WinINet, libcurl) with the default limits;
// `applicationName` is its user agent. MakeFileServices downloads with it.
std::unique_ptr<HttpTransport> MakeHttpTransport(std::u16string_view applicationName);
