// The HTTP client on Linux: libcurl, driven one body chunk at a time.
#pragma once

#include <string>

#include "bridge/http_transport.h"

class CurlTransport : public HttpTransport {
 public:
  // `trustedCaFile`, when given, replaces the system's certificate
  // authorities (for servers with certificates of their own).
  explicit CurlTransport(std::u16string userAgent, std::string trustedCaFile = {},
                         TransportLimits limits = {});

  std::optional<HttpTarget> SplitUrl(std::u16string_view url) override;
  std::unique_ptr<HttpSession> OpenSession() override;

 private:
  std::string userAgent_;
  std::string trustedCaFile_;
  TransportLimits limits_;
};
