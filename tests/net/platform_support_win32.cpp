#include <windows.h>

#include "bridge/win32/wininet_transport.h"
#include "tests/net/platform_support.h"
#include "tests/support/test_server.h"

// WinINet trusts only the system's certificate authorities.
std::unique_ptr<HttpTransport> MakeTestTransport(const std::filesystem::path&) {
  return std::make_unique<WinInetTransport>(u"tobrin");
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

// The stub, explorer.exe, lies beside the test program, where the search for
// a program started by name looks first.
StubFileBrowser::StubFileBrowser(const ScratchFolder&, const std::filesystem::path& log) {
  SetEnvironment("TOBRIN_STUB_LOG", log.u8string());
}

StubFileBrowser::~StubFileBrowser() = default;

const char kOptionLikePathSeen[] = "-x y";
