// A real HTTP server on 127.0.0.1 (tests/support/http_server.py) for the
// length of a test suite, and scratch folders for the files tests write.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// A fresh, empty folder, removed with everything in it at the end.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The path of `name` inside, as the program's UTF-16 text.
  std::u16string Child(std::string_view name) const;
  // Names of the entries inside, sorted.
  std::vector<std::string> Entries() const;

 private:
  std::filesystem::path path_;
};

class TestServer {
 public:
  // Starts the server and waits until it listens; throws when it does not.
  explicit TestServer(bool tls = false);
  ~TestServer();  // stops it
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  std::uint16_t port() const { return port_; }
  // "http://127.0.0.1:PORT" (https with TLS) followed by `path`.
  std::u16string Url(std::string_view path) const;
  // The same on the server's tarpit, which answers no connection for a minute
  // after the server starts (not with TLS).
  std::u16string TarpitUrl(std::string_view path) const;
  // The server's self-signed certificate, PEM (TLS only).
  std::filesystem::path CertificateFile() const { return folder_.path() / "cert.pem"; }

 private:
  ScratchFolder folder_;
  bool tls_;
  std::uint16_t port_ = 0;
  std::uint16_t tarpitPort_ = 0;
  std::intptr_t process_ = 0;
};

// The bytes the server sends for /bytes/N (and the start of /cut/N).
std::string PatternBytes(std::size_t n);
// The whole content of a file; empty when it cannot be read.
std::string ReadFileBytes(const std::filesystem::path& file);
void WriteFileBytes(const std::filesystem::path& file, std::string_view bytes);
// Waits up to `seconds` for a file to exist.
bool WaitForFile(const std::filesystem::path& file, double seconds);
// Sets an environment variable of this process, inherited by its children.
void SetEnvironment(const char* name, const std::string& value);
