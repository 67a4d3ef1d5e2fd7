// The platform's launcher starts the file browser it finds first on the
// search path: here a stub that writes down the arguments it was given.
#include <gtest/gtest.h>

#include "base/text.h"
#include "bridge/files/process_launcher.h"
#include "tests/bridge/platform_support.h"
#include "tests/support/argument_recorder.h"
#include "tests/support/test_files.h"

namespace {

constexpr double kStartSeconds = 30;

using Lines = std::vector<std::string>;

Lines SplitLines(const std::string& text) {
  Lines lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Runs OpenFolder and returns what the stub browser wrote: the number of its
// arguments, then each argument.
Lines OpenWithStub(std::u16string_view path) {
  ScratchFolder folder;
  std::filesystem::path log = folder.path() / "arguments";
  StubFileBrowser stub(folder, log);
  auto launcher = MakeProcessLauncher();
  OpenFolder(path, *launcher);
  if (!WaitForNotedStart(log, kStartSeconds)) return {"no start"};
  return SplitLines(ReadFileBytes(log));
}

TEST(FileBrowser, GetsAPathWithBlanksAsOneArgument) {
  EXPECT_EQ(OpenWithStub(u"C:\\My Books\\unit 1\\"), (Lines{"1", "C:\\My Books\\unit 1\\"}));
}

// Quotes, and backslashes before a quote or at the end, are where quoting
// for a command line goes wrong.
TEST(FileBrowser, GetsQuotesAndBackslashesAsTheyStand) {
  EXPECT_EQ(OpenWithStub(u"C:\\say \"hi\"\\\" \\\\"), (Lines{"1", "C:\\say \"hi\"\\\" \\\\"}));
}

TEST(FileBrowser, StartsWithoutArgumentForAnEmptyPath) {
  EXPECT_EQ(OpenWithStub(u""), (Lines{"0"}));
}

TEST(FileBrowser, GetsAPathThatLooksLikeAnOptionAsAPath) {
  EXPECT_EQ(OpenWithStub(u"-x y"), (Lines{"1", kOptionLikePathSeen}));
}

// xdg-open hands a URL to the desktop's program for its scheme, so on Linux a
// URL opens nothing; the Windows program passes it to explorer as it always
// has.
TEST(FileBrowser, GetsNoUrlOnLinux) {
  const std::u16string urls[] = {
      u"https://example.com/",
      u"file:///etc/passwd",
      u"javascript:alert(1)",
  };
  for (const std::u16string& url : urls) {
    SCOPED_TRACE(text::Utf16ToUtf8(url));
#ifdef _WIN32
    EXPECT_EQ(OpenWithStub(url), (Lines{"1", text::Utf16ToUtf8(url)}));
#else
    ScratchFolder folder;
    std::filesystem::path log = folder.path() / "arguments";
    StubFileBrowser stub(folder, log);
    auto launcher = MakeProcessLauncher();
    EXPECT_FALSE(OpenFolder(url, *launcher));
    // The folder opened next is the first the browser is given.
    ASSERT_TRUE(OpenFolder(u"/tmp", *launcher));
    ASSERT_TRUE(WaitForNotedStart(log, kStartSeconds));
    EXPECT_EQ(SplitLines(ReadFileBytes(log)), (Lines{"1", "/tmp"}));
#endif
  }
}

}  // namespace
