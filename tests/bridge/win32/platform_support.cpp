#include "tests/bridge/platform_support.h"

#include <windows.h>

#include <stdexcept>

#include "base/win32/wide_text.h"
#include "bridge/files/win32/wininet_transport.h"
#include "bridge/files/windows_command_line.h"
#include "tests/support/test_files.h"

// WinINet trusts only the system's certificate authorities.
std::unique_ptr<HttpTransport> MakeTestTransport(const std::filesystem::path&,
                                                 TransportLimits limits) {
  return std::make_unique<WinInetTransport>(u"tobrin", limits);
}

std::string TlsUntestableReason() {
  return "Wine's WinINet verifies against the host's certificate authorities only, and a "
         "certificate put into the Windows root store at run time is not trusted; TLS is "
         "tested with libcurl natively";
}

// Wine's drive Z is the Linux root, and procfs takes no new files.
std::u16string ReadOnlyFolderTarget() {
  return u"Z:\\proc\\qavo.rar";
}

std::optional<std::size_t> OpenHandleCount() {
  DWORD count = 0;
  // A live process always holds some handles; Wine answers 0, as it keeps no count.
  if (!GetProcessHandleCount(GetCurrentProcess(), &count) || count == 0) return std::nullopt;
  return count;
}

// Mounts nothing: `m_path` stays empty and `m_whyNot` carries the reason, which is how callers
// tell that there is no folder to fill.
SmallFileSystem::SmallFileSystem(const ScratchFolder&, std::size_t)
    : m_whyNot(
          "a Windows program cannot mount a file system of its own; a full disk is tested "
          "natively") {}

SmallFileSystem::~SmallFileSystem() = default;

// The stub, explorer.exe, lies beside the test program, where the search for
// a program started by name looks first.
StubFileBrowser::StubFileBrowser(const ScratchFolder&, const std::filesystem::path& log) {
  SetEnvironment("TOBRIN_STUB_LOG", log.u8string());
}

StubFileBrowser::~StubFileBrowser() = default;

const char kOptionLikePathSeen[] = "-x y";

// Starts download_helper.exe from the folder of the running test program, so the current directory
// does not matter. Throws if the process cannot be started.
DownloadProcess::DownloadProcess(const std::u16string& url, const std::u16string& target) {
  wchar_t self[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::filesystem::path helper =
      std::filesystem::path(std::wstring(self, n)).parent_path() / "download_helper.exe";
  // Each part is quoted by itself, so blanks in a path or URL do not split it. The string must be
  // writable, because `CreateProcessW` may change the command line in place.
  std::wstring commandLine =
      text::ToWide(QuoteWindowsArgument(helper.u16string()) + u" " + QuoteWindowsArgument(url) +
                   u" " + QuoteWindowsArgument(target));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &info)) {
    throw std::runtime_error("cannot start " + helper.u8string());
  }
  // The thread handle is not needed. The process handle stays open, as `Kill` ends the child and
  // waits through it.
  CloseHandle(info.hThread);
  m_process = reinterpret_cast<std::intptr_t>(info.hProcess);
}

DownloadProcess::~DownloadProcess() {
  Kill();
}

// May be called more than once: the handle is zeroed at the end, so the destructor does nothing
// after an explicit call.
void DownloadProcess::Kill() {
  if (!m_process) return;
  HANDLE process = reinterpret_cast<HANDLE>(m_process);
  TerminateProcess(process, 1);
  // `TerminateProcess` returns before the process is gone; without the wait, the child could still
  // hold its files when the caller looks at them.
  WaitForSingleObject(process, INFINITE);
  CloseHandle(process);
  m_process = 0;
}

std::string GiveToAnotherUser(const std::filesystem::path&) {
  return "a Windows program needs a privilege to give a file away; the owner is tested natively";
}
