#include <windows.h>

#include "bridge/win32/wininet_transport.h"
#include "tests/net/platform_support.h"
#include "tests/support/test_server.h"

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

SmallFileSystem::SmallFileSystem(const ScratchFolder&, std::size_t)
    : whyNot_(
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
