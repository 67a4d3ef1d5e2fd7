// The HTTP client on Linux: libcurl, driven one body chunk at a time.
#pragma once

#include <functional>
#include <string>

#include "bridge/files/http_transport.h"
#include "bridge/files/transport_error.h"

// A download its observer stopped: it ends as a broken connection does, but
// the user, who asked for it, needs no message.
class TransportCancelled : public TransportError {
 public:
  TransportCancelled() : TransportError("the download was cancelled") {}
};

class CurlTransport : public HttpTransport {
 public:
  // `trustedCaFile`, when given, replaces the system's certificate
  // authorities (for servers with certificates of their own).
  explicit CurlTransport(std::u16string userAgent, std::string trustedCaFile = {},
                         TransportLimits limits = {});

  // Told the body's bytes so far and its length (-1 while the server has
  // given none) as the transfer runs, at least once a second, on the thread
  // that downloads; returning false cancels the download with
  // TransportCancelled.
  using ProgressObserver = std::function<bool(long long received, long long total)>;
  void ObserveProgress(ProgressObserver observer) { m_observer = std::move(observer); }

  std::optional<HttpTarget> SplitUrl(std::u16string_view url) override;
  std::unique_ptr<HttpSession> OpenSession() override;

 private:
  std::string m_userAgent;
  std::string m_trustedCaFile;
  TransportLimits m_limits;
  ProgressObserver m_observer;
};
