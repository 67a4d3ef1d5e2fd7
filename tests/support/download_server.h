// The download tests' HTTP server on 127.0.0.1 (tests/support/download_server.py),
// for the length of a test suite: fixed bodies, redirections and faults.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "tests/support/test_files.h"

class DownloadServer {
 public:
  // Starts the server and waits until it listens; throws when it does not.
  explicit DownloadServer(bool tls = false);
  ~DownloadServer();  // stops it
  DownloadServer(const DownloadServer&) = delete;
  DownloadServer& operator=(const DownloadServer&) = delete;

  std::uint16_t port() const { return m_port; }
  // "http://127.0.0.1:PORT" (https with TLS) followed by `path`.
  std::u16string Url(std::string_view path) const;
  // The same on the server's tarpit, which answers no connection for a minute
  // after the server starts (not with TLS).
  std::u16string TarpitUrl(std::string_view path) const;
  // The server's self-signed certificate, PEM (TLS only).
  std::filesystem::path CertificateFile() const { return m_folder.path() / "cert.pem"; }

 private:
  ScratchFolder m_folder;
  bool m_tls;
  std::uint16_t m_port = 0;
  std::uint16_t m_tarpitPort = 0;
  std::intptr_t m_process = 0;
};

// The bytes the server sends for /bytes/N (and the start of /cut/N).
std::string PatternBytes(std::size_t n);
