// Downloads with the platform's real HTTP client from a real loopback server.
#include "tests/support/download_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "base/text.h"
#include "bridge/files/download.h"
#include "bridge/files/transport_error.h"
#include "tests/bridge/platform_support.h"

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

class DownloadServerTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The loopback server is reached directly, whatever proxy is configured.
    SetEnvironment("no_proxy", "127.0.0.1");
    m_server = new DownloadServer();
  }
  static void TearDownTestSuite() {
    delete m_server;
    m_server = nullptr;
  }

  void SetUp() override { m_handlesBefore = OpenHandleCount(); }
  // Whatever happened, every download let go of the sockets and files it had.
  void TearDown() override { EXPECT_EQ(OpenHandleCount(), m_handlesBefore); }

  std::int32_t Download(std::u16string_view url, std::u16string_view target) {
    return DownloadFile(url, target, *m_transport);
  }
  std::int32_t Download(std::string_view path) { return Download(m_server->Url(path), m_target); }
  std::string Target() const { return ReadFileBytes(m_folder.path() / "qavo.rar"); }
  void KeepOldTarget() { WriteFileBytes(m_folder.path() / "qavo.rar", "old"); }

  // Starts a download of a body that never ends in another process and
  // returns the name of its temporary file once it has one.
  std::string StartHangingDownload(std::vector<std::unique_ptr<DownloadProcess>>& processes) {
    const Names before = m_folder.Entries();
    processes.push_back(std::make_unique<DownloadProcess>(m_server->Url("/hang/200000"), m_target));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
      for (const std::string& name : m_folder.Entries()) {
        if (std::find(before.begin(), before.end(), name) == before.end()) return name;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return {};
  }

  static DownloadServer* m_server;
  std::unique_ptr<HttpTransport> m_transport = MakeTestTransport();
  ScratchFolder m_folder;
  std::u16string m_target = m_folder.Child("qavo.rar");
  std::optional<std::size_t> m_handlesBefore;
};

DownloadServer* DownloadServerTest::m_server = nullptr;

TEST_F(DownloadServerTest, EmptyUrlTouchesNothing) {
  EXPECT_EQ(Download(u"", m_target), kDownloadNoUrl);
  EXPECT_EQ(Download(m_server->Url("/bytes/3"), u""), kDownloadNoPath);
  EXPECT_EQ(Download(u"www.example.com/qavo.rar", m_target), kDownloadBadUrl);
  EXPECT_TRUE(m_folder.Entries().empty());
}

TEST_F(DownloadServerTest, StoresBodiesExactly) {
  for (std::size_t size : {0u, 5u, 5u * 1024 * 1024 + 3}) {
    KeepOldTarget();
    ASSERT_EQ(Download("/bytes/" + std::to_string(size)), kDownloadOk) << size;
    EXPECT_TRUE(Target() == PatternBytes(size)) << size;
  }
  EXPECT_EQ(m_folder.Entries(), Names{"qavo.rar"});
}

// The client's own reads, of any size, give the body exactly.
TEST_F(DownloadServerTest, ReadsOfAnySizeGiveTheBodyExactly) {
  constexpr std::size_t kBodyBytes = 40000;
  auto where = m_transport->SplitUrl(m_server->Url("/bytes/" + std::to_string(kBodyBytes)));
  ASSERT_TRUE(where);
  for (std::size_t size : {7u, 1000u, 100000u}) {
    auto session = m_transport->OpenSession();
    auto connection = session->Connect(*where);
    auto request = connection->OpenRequest(*where);
    request->Send();
    ASSERT_EQ(request->QueryStatusCode(), 200);
    EXPECT_GT(request->QueryDataAvailable(), 0u);
    std::string body;
    std::vector<std::uint8_t> buffer(size);
    while (std::size_t got = request->Read(buffer.data(), size)) {
      ASSERT_LE(got, size);
      body.append(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(got));
    }
    EXPECT_TRUE(body == PatternBytes(kBodyBytes)) << size;
  }
}

TEST_F(DownloadServerTest, NotFoundKeepsTheOldTarget) {
  KeepOldTarget();
  EXPECT_EQ(Download("/status/404"), kDownloadBadStatus);
  EXPECT_EQ(Target(), "old");
  EXPECT_EQ(m_folder.Entries(), Names{"qavo.rar"});
}

TEST_F(DownloadServerTest, FollowsRedirectionsToTheFinalBody) {
  ASSERT_EQ(Download("/redirect/3"), kDownloadOk);
  EXPECT_TRUE(Target() == PatternBytes(1000));
}

TEST_F(DownloadServerTest, SendsACanonicalHttp11GetFromTheApplication) {
  ASSERT_EQ(Download("/echo/x/../my books/./a.rar?q=%41"), kDownloadOk);
  EXPECT_EQ(Target(), "/echo/my%20books/a.rar?q=%41\ntobrin\nHTTP/1.1");
}

// Whatever a movie writes after '?', the request line stays one line.
TEST_F(DownloadServerTest, SendsNoBlankOrControlCharacterRaw) {
  const struct {
    std::u16string query;
    const char* sent;
  } cases[] = {
      {u"?q=x y", "/echo/a?q=x%20y"},
      {u"?q=1\r\nX-Movie: 1", "/echo/a?q=1%0D%0AX-Movie:%201"},
      {u"?q=a\x7f"
       u"b",
       "/echo/a?q=a%7Fb"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sent);
    ASSERT_EQ(Download(m_server->Url("/echo/a") + c.query, m_target), kDownloadOk);
    EXPECT_EQ(Target(), std::string(c.sent) + "\ntobrin\nHTTP/1.1");
  }
}

// Read as a C string, it would be fetched cut short.
TEST_F(DownloadServerTest, UrlHoldingANulIsRefused) {
  std::u16string url = m_server->Url("/echo/a?x") + u'\0' + u"y";
  EXPECT_EQ(Download(url, m_target), kDownloadBadUrl);
  EXPECT_TRUE(m_folder.Entries().empty());
}

TEST_F(DownloadServerTest, ConnectionCutMidBodyKeepsTheOldTarget) {
  KeepOldTarget();
  EXPECT_THROW(Download("/cut/4000000"), TransportError);
  EXPECT_TRUE(Target() == "old");
  EXPECT_EQ(m_folder.Entries(), Names{"qavo.rar"});
}

// Servers that misbehave mid-download. Whatever happens, the old target
// stays until a whole body has arrived, and no staging file is left behind.
struct FaultCase {
  const char* path;
  bool transportError;      // else the download succeeds
  std::size_t storedBytes;  // on success: the pattern's first bytes, this many
};

TEST_F(DownloadServerTest, FaultyServersNeverLeaveAPartialTarget) {
  const FaultCase cases[] = {
      {"/stall/200000", true, 0},          // pauses mid-body, then closes early
      {"/short/200000", true, 0},          // closes before its Content-Length
      {"/chunked-cut/200000", true, 0},    // closes before the last chunk
      {"/chunked/200000", false, 200000},  // the last chunk ends the body
      {"/loop", true, 0},                  // redirects to itself for ever
      {"/long/100000", false, 100000},     // the bytes past Content-Length are not the body
      {"/redirect/29", false, 1000},       // 30 redirections, then 200
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.path);
#ifdef _WIN32
    // Wine's WinINet ends a chunked body that was cut short as if it were
    // whole, and gives no way to tell; that case is tested natively only.
    if (std::string_view(c.path) == "/chunked-cut/200000") continue;
#endif
    KeepOldTarget();
    if (c.transportError) {
      EXPECT_THROW(Download(c.path), TransportError);
      EXPECT_TRUE(Target() == "old");
    } else {
      EXPECT_EQ(Download(c.path), kDownloadOk);
      EXPECT_TRUE(Target() == PatternBytes(c.storedBytes));
    }
    EXPECT_EQ(m_folder.Entries(), Names{"qavo.rar"});
  }
}

// Without a limit the download would wait for the silent server, and get the
// rest of the body a minute later.
TEST_F(DownloadServerTest, SilentServerIsLeftAtTheStallLimit) {
  TransportLimits limits;
  limits.stall = std::chrono::seconds(1);
  m_transport = MakeTestTransport({}, limits);
  KeepOldTarget();
  EXPECT_THROW(Download("/hang/200000"), TransportError);
  EXPECT_TRUE(Target() == "old");
  EXPECT_EQ(m_folder.Entries(), Names{"qavo.rar"});
}

// A download killed mid-body leaves its temporary file behind. The next
// download into the folder removes it once the process that wrote it is gone,
// and only then; files of other names and other users stay.
TEST_F(DownloadServerTest, NextDownloadRemovesTheTemporaryFilesOfKilledOnes) {
  KeepOldTarget();
  std::vector<std::unique_ptr<DownloadProcess>> processes;
  const std::string running = StartHangingDownload(processes);
  const std::string killed = StartHangingDownload(processes);
  const std::string someoneElses = StartHangingDownload(processes);
  ASSERT_FALSE(running.empty() || killed.empty() || someoneElses.empty()) << "no download started";
  const Names lookalikes{"x" + killed, killed + ".keep"};
  for (const std::string& name : lookalikes) WriteFileBytes(m_folder.path() / name, "other");
  processes[1]->Kill();
  processes[2]->Kill();
  const std::string whyNot = GiveToAnotherUser(m_folder.path() / someoneElses);
  if (!whyNot.empty()) std::printf("note: %s\n", whyNot.c_str());

  ASSERT_EQ(Download("/bytes/3"), kDownloadOk);
  EXPECT_TRUE(Target() == PatternBytes(3));
  Names left = lookalikes;
  left.push_back("qavo.rar");
  left.push_back(running);
  if (whyNot.empty()) left.push_back(someoneElses);
  std::sort(left.begin(), left.end());
  EXPECT_EQ(m_folder.Entries(), left);

  // Once its process is gone, the running download's file goes as well.
  processes[0]->Kill();
  ASSERT_EQ(Download("/bytes/3"), kDownloadOk);
  left.erase(std::find(left.begin(), left.end(), running));
  EXPECT_EQ(m_folder.Entries(), left);
}

// A server that does not accept the connection; without a limit the download
// would wait until it does, a minute later.
TEST_F(DownloadServerTest, UnansweredConnectionIsLeftAtTheConnectLimit) {
#ifdef _WIN32
  GTEST_SKIP() << "Wine's WinINet waits for the connection whatever connect limit it is given; "
                  "the limit is tested with libcurl natively";
#endif
  DownloadServer server;
  TransportLimits limits;
  limits.connect = std::chrono::seconds(1);
  m_transport = MakeTestTransport({}, limits);
  KeepOldTarget();
  EXPECT_THROW(Download(server.TarpitUrl("/bytes/3"), m_target), TransportError);
  EXPECT_TRUE(Target() == "old");
  EXPECT_EQ(m_folder.Entries(), Names{"qavo.rar"});
}

TEST_F(DownloadServerTest, UnreachableServerIsATransportError) {
  auto gone = std::make_unique<DownloadServer>();
  std::u16string url = gone->Url("/bytes/3");
  gone.reset();
  EXPECT_THROW(Download(url, m_target), TransportError);
  EXPECT_TRUE(m_folder.Entries().empty());
}

TEST_F(DownloadServerTest, TargetThatCannotBeWrittenIsAFileError) {
  EXPECT_EQ(Download(m_server->Url("/bytes/3"), m_folder.Child("missing/qavo.rar")),
            kDownloadFileError);
  EXPECT_EQ(Download(m_server->Url("/bytes/3"), ReadOnlyFolderTarget()), kDownloadFileError);
  fs::create_directory(m_folder.path() / "qavo.rar");
  EXPECT_EQ(Download("/bytes/3"), kDownloadFileError);
  EXPECT_EQ(m_folder.Entries(), Names{"qavo.rar"});
}

TEST_F(DownloadServerTest, FullDiskIsAFileErrorAndKeepsTheOldTarget) {
  SmallFileSystem disk(m_folder, 64 * 1024);
  if (disk.path().empty()) GTEST_SKIP() << disk.whyNot();
  const fs::path target = disk.path() / "qavo.rar";
  WriteFileBytes(target, "old");
  EXPECT_EQ(Download(m_server->Url("/bytes/200000"), target.u16string()), kDownloadFileError);
  EXPECT_EQ(ReadFileBytes(target), "old");
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(disk.path())) ++entries;
  EXPECT_EQ(entries, 1u) << "the staging file was left behind";
  // With the space it needs, the same disk takes a body.
  EXPECT_EQ(Download(m_server->Url("/bytes/30000"), target.u16string()), kDownloadOk);
  EXPECT_TRUE(ReadFileBytes(target) == PatternBytes(30000));
}

TEST(DownloadTlsTest, HttpsIsFetchedOverVerifiedTls) {
  if (std::string why = TlsUntestableReason(); !why.empty()) GTEST_SKIP() << why;
  DownloadServer server(/*tls=*/true);
  ScratchFolder folder;
  auto transport = MakeTestTransport(server.CertificateFile());
  ASSERT_EQ(DownloadFile(server.Url("/bytes/70000"), folder.Child("qavo.rar"), *transport),
            kDownloadOk);
  EXPECT_TRUE(ReadFileBytes(folder.path() / "qavo.rar") == PatternBytes(70000));
  // Without trust in the server's certificate the download stops.
  auto untrusting = MakeTestTransport();
  EXPECT_THROW(DownloadFile(server.Url("/bytes/3"), folder.Child("b.rar"), *untrusting),
               TransportError);
}

// A download asked for over TLS goes on only over TLS, wherever it is sent.
TEST(DownloadTlsTest, HttpsIsNeverRedirectedToPlainHttp) {
  if (std::string why = TlsUntestableReason(); !why.empty()) GTEST_SKIP() << why;
  SetEnvironment("no_proxy", "127.0.0.1");
  DownloadServer secure(/*tls=*/true);
  DownloadServer plain;
  ScratchFolder folder;
  auto transport = MakeTestTransport(secure.CertificateFile());
  const struct {
    std::u16string to;
    bool refused;
  } cases[] = {
      {plain.Url("/bytes/3000"), true},
      {secure.Url("/bytes/3000"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(text::Utf16ToUtf8(c.to));
    WriteFileBytes(folder.path() / "qavo.rar", "old");
    const std::u16string url = secure.Url("/goto?") + c.to;
    if (c.refused) {
      EXPECT_THROW(DownloadFile(url, folder.Child("qavo.rar"), *transport), TransportError);
      EXPECT_EQ(ReadFileBytes(folder.path() / "qavo.rar"), "old");
    } else {
      EXPECT_EQ(DownloadFile(url, folder.Child("qavo.rar"), *transport), kDownloadOk);
      EXPECT_TRUE(ReadFileBytes(folder.path() / "qavo.rar") == PatternBytes(3000));
    }
    EXPECT_EQ(folder.Entries(), Names{"qavo.rar"});
  }
}

}  // namespace
