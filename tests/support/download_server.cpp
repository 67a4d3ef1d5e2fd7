/*
 * Runs a local HTTP or HTTPS server for as long as a DownloadServer lives. The two processes talk
 * through files in m_folder: the constructor writes "lease", starts the server and waits for
 * "port", which holds the port number as text; the destructor removes "lease" and waits for "port"
 * to go. Under Wine no process is kept to wait for, so the files are the only sign that the server
 * has ended.
 */
#include "tests/support/download_server.h"

#include <chrono>
#include <stdexcept>
#include <thread>

#include "base/text.h"

#ifdef _WIN32
#include <windows.h>

#include "base/win32/wide_text.h"
#else
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

namespace fs = std::filesystem;

namespace {

constexpr double kStartSeconds = 60;
constexpr double kStopSeconds = 10;

void Pause() {
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

#ifdef _WIN32
// The server is a Linux program: it needs the Linux name of a folder.
std::string HostPath(const fs::path& path) {
  using ToUnix = char*(__cdecl*)(const wchar_t*);
  // Only Wine's kernel32 exports this function, so a null result means the test runs on real
  // Windows.
  FARPROC found = GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name");
  auto toUnix = reinterpret_cast<ToUnix>(reinterpret_cast<void*>(found));
  if (!toUnix) throw std::runtime_error("the download server needs Wine");
  char* unixName = toUnix(path.wstring().c_str());
  if (!unixName) throw std::runtime_error("no Linux path for " + path.string());
  std::string out = unixName;
  // Wine allocates the name on the process heap and leaves it to the caller to free.
  HeapFree(GetProcessHeap(), 0, unixName);
  return out;
}

std::intptr_t StartServer(const fs::path& folder, bool tls) {
  // Wine's drive Z is the Linux root.
  std::u16string python = text::Utf8ToUtf16(std::string("Z:") + TOBRIN_PYTHON3);
  // Only the program's path becomes a Windows one; the script and the folder are read by the Linux
  // program and keep their Linux names.
  for (char16_t& c : python) {
    if (c == u'/') c = u'\\';
  }
  std::u16string cmd = u"\"" + python + u"\" \"" + text::Utf8ToUtf16(TOBRIN_DOWNLOAD_SERVER) +
                       u"\" \"" + text::Utf8ToUtf16(HostPath(folder)) + u"\"" +
                       (tls ? u" --tls" : u"");
  // CreateProcessW may write into the command line, so it needs a buffer of its own.
  std::wstring wide = text::ToWide(cmd);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(nullptr, wide.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &info)) {
    throw std::runtime_error("cannot start " TOBRIN_PYTHON3);
  }
  // Wine gives no handles for Linux programs; the lease stops the server.
  if (info.hProcess) CloseHandle(info.hProcess);
  if (info.hThread) CloseHandle(info.hThread);
  return 0;
}

void EndServer(std::intptr_t) {}
#else
std::intptr_t StartServer(const fs::path& folder, bool tls) {
  std::vector<std::string> words{TOBRIN_PYTHON3, TOBRIN_DOWNLOAD_SERVER, folder.string()};
  if (tls) words.emplace_back("--tls");
  // These pointers lead into `words`, which must not grow from here on.
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  // Returns the error number itself, and takes argv[0] as a path without searching for it.
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    throw std::runtime_error("cannot start " TOBRIN_PYTHON3);
  }
  return pid;
}

void EndServer(std::intptr_t pid) {
  // Collects the ended child so it does not stay behind as a zombie; this blocks until the server
  // has exited.
  if (pid > 0) waitpid(static_cast<pid_t>(pid), nullptr, 0);
}
#endif

}  // namespace

DownloadServer::DownloadServer(bool tls) : m_tls(tls) {
  // In place before the server starts, so the server cannot find it missing.
  WriteFileBytes(m_folder.path() / "lease", "");
  m_process = StartServer(m_folder.path(), tls);
  fs::path portFile = m_folder.path() / "port";
  if (!WaitForFile(portFile, kStartSeconds)) {
    throw std::runtime_error("the download server did not start");
  }
  m_port = static_cast<std::uint16_t>(std::stoi(ReadFileBytes(portFile)));
  // Read without a wait of its own, so the server must have written it before "port". Only a
  // server without TLS has one.
  if (!tls)
    m_tarpitPort = static_cast<std::uint16_t>(std::stoi(ReadFileBytes(m_folder.path() / "tarpit")));
}

DownloadServer::~DownloadServer() {
  std::error_code ignored;
  // The form that reports errors by a code, since a destructor must not throw.
  fs::remove(m_folder.path() / "lease", ignored);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kStopSeconds);
  while (fs::exists(m_folder.path() / "port") && std::chrono::steady_clock::now() < deadline) {
    Pause();
  }
  EndServer(m_process);
}

// `path` follows the port directly, so it must begin with a slash.
std::u16string DownloadServer::Url(std::string_view path) const {
  std::string url = (m_tls ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(m_port) +
                    std::string(path);
  return text::Utf8ToUtf16(url);
}

std::u16string DownloadServer::TarpitUrl(std::string_view path) const {
  return text::Utf8ToUtf16("http://127.0.0.1:" + std::to_string(m_tarpitPort) + std::string(path));
}

std::string PatternBytes(std::size_t n) {
  std::string bytes(n, '\0');
  // Starts 7, 38, 69; at i = 8, 255 wraps to 4. The pattern repeats only every 251 bytes, so lost
  // or shifted pieces show up.
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>((i * 31 + 7) % 251);
  return bytes;
}
