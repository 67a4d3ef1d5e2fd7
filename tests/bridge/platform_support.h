// What the download tests need of each platform.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "bridge/files/http_transport.h"

// The platform's HTTP client with the user agent "tobrin", also trusting
// `certificate` when one is given.
std::unique_ptr<HttpTransport> MakeTestTransport(const std::filesystem::path& certificate = {},
                                                 TransportLimits limits = {});
// Why TLS cannot be tested on this platform; empty when it can.
std::string TlsUntestableReason();
// A target in a folder where no file can be created, whoever runs the test.
std::u16string ReadOnlyFolderTarget();

class ScratchFolder;

// The tests' download_helper, downloading `url` into `target` until it ends
// or is killed; killed at the latest at the end.
class DownloadProcess {
 public:
  DownloadProcess(const std::u16string& url, const std::u16string& target);
  ~DownloadProcess();
  DownloadProcess(const DownloadProcess&) = delete;
  DownloadProcess& operator=(const DownloadProcess&) = delete;

  // Ends it at once, as SIGKILL or the task manager does, and waits until
  // the process is gone.
  void Kill();

 private:
  std::intptr_t m_process = 0;
};

// Makes a user other than this one the owner of `file`; why not, where the
// test cannot.
std::string GiveToAnotherUser(const std::filesystem::path& file);

// How many files, sockets and other kernel handles this process holds open
// now; nothing where the platform cannot tell.
std::optional<std::size_t> OpenHandleCount();

// A folder on a file system of its own that holds only a few bytes, mounted
// inside `folder` while this lives, so a download can fill its disk.
class SmallFileSystem {
 public:
  SmallFileSystem(const ScratchFolder& folder, std::size_t bytes);
  ~SmallFileSystem();
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;

  // Empty where none could be made; whyNot() then tells why.
  const std::filesystem::path& path() const { return m_path; }
  const std::string& whyNot() const { return m_whyNot; }

 private:
  std::filesystem::path m_path;
  std::string m_whyNot;
};

// While it lives, the launcher's file browser is the tests' stand-in
// (tests/support/argument_recorder.h), noting each start in `log`.
class StubFileBrowser {
 public:
  StubFileBrowser(const ScratchFolder& folder, const std::filesystem::path& log);
  ~StubFileBrowser();

 private:
  std::string m_savedPath;
};

// How the stub sees the path "-x y".
extern const char kOptionLikePathSeen[];
