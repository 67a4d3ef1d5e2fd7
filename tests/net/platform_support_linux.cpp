/*
 * Gives the network tests their Linux parts: a libcurl transport built with the given certificate,
 * a target path that cannot be created, and a shell script that stands in for xdg-open and logs
 * its arguments.
 */
#include <cstdlib>

#include "bridge/linux/curl_transport.h"
#include "tests/net/platform_support.h"
#include "tests/support/test_server.h"

std::unique_ptr<HttpTransport> MakeTestTransport(const std::filesystem::path& certificate) {
  return std::make_unique<CurlTransport>(u"tobrin", certificate.string());
}

std::string TlsUntestableReason() {
  return {};
}

// procfs takes no new files, not even from root, who may write anywhere else.
std::u16string ReadOnlyFolderTarget() {
  return u"/proc/qavo.rar";
}

StubFileBrowser::StubFileBrowser(const ScratchFolder& folder, const std::filesystem::path& log) {
  std::filesystem::path script = folder.path() / "xdg-open";
  // Logs the argument count, then one argument per line. Writing to a second name and renaming
  // keeps a reader from finding the log half written.
  WriteFileBytes(script,
                 "#!/bin/sh\n"
                 "{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } "
                 "> \"$TOBRIN_STUB_LOG.new\"\n"
                 "mv \"$TOBRIN_STUB_LOG.new\" \"$TOBRIN_STUB_LOG\"\n");
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  const char* path = std::getenv("PATH");
  savedPath_ = path ? path : "";
  // The stub's folder goes in front, so a lookup by name meets it before an installed xdg-open.
  SetEnvironment("PATH", folder.path().string() + ":" + savedPath_);
  SetEnvironment("TOBRIN_STUB_LOG", log.string());
}

StubFileBrowser::~StubFileBrowser() {
  SetEnvironment("PATH", savedPath_);
}

const char kOptionLikePathSeen[] = "./-x y";
