// The download's steps over a scripted HTTP client, with real files: which
// objects are made and released, and what the target holds afterwards.
#include "bridge/files/download.h"

#include <gtest/gtest.h>

#include "base/text.h"
#include "bridge/files/detail/url.h"
#include "bridge/files/process_launcher.h"
#include "bridge/files/transport_error.h"
#include "tests/support/download_server.h"

namespace {

using Log = std::vector<std::string>;

// What the scripted server does; the log records what the client was asked.
struct Script {
  // Connect still logs its line, then returns null.
  bool noConnection = false;
  bool noRequest = false;
  int status = 200;
  std::vector<std::string> pieces;  // the body as the client receives it
  // QueryDataAvailable gives this same answer every time, however much of the body is left, so it
  // sets the size asked of each read and not the bytes that arrive.
  std::uint32_t chunkSize = 4;
  // Counted from 0 over the reads of one request; -1 never matches, so no read fails.
  int failAtRead = -1;  // this read throws
  Log log;
};

// Hands out the script's pieces in order and logs its sends, reads and release. The read position
// lives here while the body stays in the script, so a new request starts again at the first piece.
class ScriptedRequest : public HttpRequest {
 public:
  explicit ScriptedRequest(Script& s) : m_script(s) {}
  ~ScriptedRequest() override { m_script.log.push_back("release request"); }
  void Send() override { m_script.log.push_back("send"); }
  int QueryStatusCode() override { return m_script.status; }
  std::uint32_t QueryDataAvailable() override { return m_script.chunkSize; }
  std::size_t Read(std::uint8_t* buffer, std::size_t size) override {
    m_script.log.push_back("read " + std::to_string(size));
    // The count goes up on each call, including the one that finds the body at its end, so
    // failAtRead can name that one too.
    if (m_reads++ == m_script.failAtRead) throw TransportError("connection reset");
    // Zero bytes is how the body's end is told. An empty string among the pieces would also return
    // 0 and look like the end.
    if (m_piece == m_script.pieces.size()) return 0;
    const std::string& piece = m_script.pieces[m_piece];
    // A read never crosses from one piece into the next. With pieces of 10 and 500 bytes and a
    // size of 7, the reads give 7, 3, 7 and so on, which makes short reads in mid-body.
    std::size_t n = std::min(size, piece.size() - m_offset);
    std::copy_n(piece.data() + m_offset, n, buffer);
    m_offset += n;
    if (m_offset == piece.size()) ++m_piece, m_offset = 0;
    return n;
  }

 private:
  Script& m_script;
  int m_reads = 0;
  std::size_t m_piece = 0, m_offset = 0;
};

class ScriptedConnection : public HttpConnection {
 public:
  explicit ScriptedConnection(Script& s) : m_script(s) {}
  // The destructors of request, connection and session write to the log, so the order of release
  // can be compared like any other step. The script must outlive all three.
  ~ScriptedConnection() override { m_script.log.push_back("release connection"); }
  std::unique_ptr<HttpRequest> OpenRequest(const HttpTarget& target) override {
    m_script.log.push_back("request GET " + text::Utf16ToUtf8(target.object));
    // Logged before the refusal, so a test sees that the request was asked for even when none is
    // made.
    if (m_script.noRequest) return nullptr;
    return std::make_unique<ScriptedRequest>(m_script);
  }

 private:
  Script& m_script;
};

class ScriptedSession : public HttpSession {
 public:
  explicit ScriptedSession(Script& s) : m_script(s) {}
  ~ScriptedSession() override { m_script.log.push_back("close session"); }
  std::unique_ptr<HttpConnection> Connect(const HttpTarget& target) override {
    m_script.log.push_back("connect " + text::Utf16ToUtf8(target.host) + ":" +
                           std::to_string(target.port));
    if (m_script.noConnection) return nullptr;
    return std::make_unique<ScriptedConnection>(m_script);
  }

 private:
  Script& m_script;
};

class ScriptedTransport : public HttpTransport {
 public:
  explicit ScriptedTransport(Script& s) : m_script(s) {}
  // The real URL parser, so the host, port and object in the log come from it. It logs nothing,
  // which lets an empty log mean that no session was opened.
  std::optional<HttpTarget> SplitUrl(std::u16string_view url) override { return SplitHttpUrl(url); }
  std::unique_ptr<HttpSession> OpenSession() override {
    m_script.log.push_back("open session");
    return std::make_unique<ScriptedSession>(m_script);
  }

 private:
  Script& m_script;
};

// The port is written out so that the log shows it came from the URL: "connect h:81", then
// "request GET /a.rar".
constexpr char16_t kUrl[] = u"http://h:81/a.rar";

class DownloadFileTest : public testing::Test {
 protected:
  // Each call has a transport of its own, but the script is shared: its log keeps growing over
  // several calls in one test.
  std::int32_t Download(std::u16string_view url = kUrl) {
    ScriptedTransport transport(script);
    return DownloadFile(url, target, transport);
  }
  // Reads qavo.rar in the scratch folder whatever target is set to.
  std::string Target() const { return ReadFileBytes(folder.path() / "qavo.rar"); }

  ScratchFolder folder;
  // Built from folder, which therefore has to be declared before it.
  std::u16string target = folder.Child("qavo.rar");
  Script script;
};

// Each step leaves one thing wrong, so each code can have only one cause. The last URL has no
// scheme.
TEST_F(DownloadFileTest, ChecksComeBeforeAnyNetworkUse) {
  EXPECT_EQ(Download(u""), kDownloadNoUrl);
  target.clear();
  EXPECT_EQ(Download(), kDownloadNoPath);
  target = folder.Child("qavo.rar");
  EXPECT_EQ(Download(u"www.example.com/a.rar"), kDownloadBadUrl);
  EXPECT_TRUE(script.log.empty());
  EXPECT_TRUE(folder.Entries().empty());
}

TEST_F(DownloadFileTest, NoConnectionClosesTheSession) {
  script.noConnection = true;
  EXPECT_EQ(Download(), kDownloadNoConnection);
  EXPECT_EQ(script.log, (Log{"open session", "connect h:81", "close session"}));
}

TEST_F(DownloadFileTest, NoRequestReleasesConnectionAndSession) {
  script.noRequest = true;
  EXPECT_EQ(Download(), kDownloadNoRequest);
  // No "send" and no "release request": the null request ends the download before either can
  // happen.
  EXPECT_EQ(script.log, (Log{"open session", "connect h:81", "request GET /a.rar",
                             "release connection", "close session"}));
}

TEST_F(DownloadFileTest, BadStatusLeavesTheTargetAlone) {
  WriteFileBytes(folder.path() / "qavo.rar", "old");
  // 204 and 206 are successes in HTTP but are refused like the rest, since neither promises the
  // whole body.
  for (int status : {404, 204, 206, 302, 0}) {
    script.status = status;
    EXPECT_EQ(Download(), kDownloadBadStatus) << status;
  }
  EXPECT_EQ(Target(), "old");
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"qavo.rar"}));
}

TEST_F(DownloadFileTest, StoresTheBodyWhateverTheChunkSize) {
  const std::string body = PatternBytes(1000);
  // The pieces are 10, 500 and 490 bytes long. The sizes cover single bytes, ones that do not
  // divide the pieces, and ones larger than any piece, where each read comes back short.
  for (std::uint32_t chunk : {1u, 3u, 7u, 64u, 999u, 1000u, 4096u}) {
    script.pieces = {body.substr(0, 10), body.substr(10, 500), body.substr(510)};
    script.chunkSize = chunk;
    ASSERT_EQ(Download(), kDownloadOk) << chunk;
    EXPECT_EQ(Target(), body) << chunk;
  }
  // Seven downloads to one name leave one file, so each replaced the last and no temporary file
  // stayed behind.
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"qavo.rar"}));
}

// With the default size of 4, "abcdef" comes as 4, 2 and 0 bytes. The short read must not end the
// loop; only the empty one does. Release then runs from the innermost object outwards.
TEST_F(DownloadFileTest, ReadsUntilTheFirstEmptyReadThenReleasesInOrder) {
  script.pieces = {"abcdef"};
  ASSERT_EQ(Download(), kDownloadOk);
  EXPECT_EQ(script.log,
            (Log{"open session", "connect h:81", "request GET /a.rar", "send", "read 4", "read 4",
                 "read 4", "release request", "release connection", "close session"}));
}

// Asking for 0 bytes returns 0, which counts as the body's end. The download succeeds and the
// empty file takes the old one's place.
TEST_F(DownloadFileTest, ZeroChunkSizeMakesOneEmptyReadAndAnEmptyFile) {
  WriteFileBytes(folder.path() / "qavo.rar", "old");
  script.chunkSize = 0;
  ASSERT_EQ(Download(), kDownloadOk);
  EXPECT_EQ(Target(), "");
  EXPECT_EQ(std::count(script.log.begin(), script.log.end(), "read 0"), 1);
}

TEST_F(DownloadFileTest, TransportErrorMidBodyKeepsTheOldTarget) {
  WriteFileBytes(folder.path() / "qavo.rar", "old");
  script.pieces = {PatternBytes(100)};
  // The third read. Two reads of 4 bytes have already succeeded, so the failure comes with part of
  // the body received.
  script.failAtRead = 2;
  EXPECT_THROW(Download(), TransportError);
  EXPECT_EQ(Target(), "old");
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"qavo.rar"}));
  // The objects are released while the exception passes through, the session last as on success.
  EXPECT_EQ(script.log.back(), "close session");
}

TEST_F(DownloadFileTest, TargetThatCannotBeWrittenIsAFileError) {
  script.pieces = {"abc"};
  // The parent folder does not exist, so no file can be made there.
  target = folder.Child("missing/qavo.rar");
  EXPECT_EQ(Download(), kDownloadFileError);
  // A folder in the target's place cannot be replaced by the file.
  std::filesystem::create_directory(folder.path() / "qavo.rar");
  target = folder.Child("qavo.rar");
  EXPECT_EQ(Download(), kDownloadFileError);
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"qavo.rar"}));
  EXPECT_EQ(script.log.back(), "close session");
}

class RecordingLauncher : public ProcessLauncher {
 public:
  std::vector<std::vector<std::u16string>> starts;
  bool StartFileBrowser(const std::vector<std::u16string>& arguments) override {
    starts.push_back(arguments);
    return true;
  }
};

// An empty path starts the browser with an empty argument list, not with one empty argument.
TEST(OpenFolder, PassesThePathAsTheOneArgument) {
  RecordingLauncher launcher;
  OpenFolder(u"C:\\My Books\\unit 1", launcher);
  OpenFolder(u"", launcher);
  OpenFolder(u"-x", launcher);
  using Starts = std::vector<std::vector<std::u16string>>;
  EXPECT_EQ(launcher.starts, (Starts{{u"C:\\My Books\\unit 1"}, {}, {u"-x"}}));
}

}  // namespace
