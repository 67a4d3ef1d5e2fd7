// The HTTP client on Windows: WinINet.
#pragma once

#include <string>

#include "bridge/files/http_transport.h"

// Keeps only the user agent and the limits, which each OpenSession call applies to a new WinINet
// session; SplitUrl needs neither.
class WinInetTransport : public HttpTransport {
 public:
  explicit WinInetTransport(std::u16string userAgent, TransportLimits limits = {});

  std::optional<HttpTarget> SplitUrl(std::u16string_view url) override;
  std::unique_ptr<HttpSession> OpenSession() override;

 private:
  std::u16string m_userAgent;
  TransportLimits m_limits;
};
