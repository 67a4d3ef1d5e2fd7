// On Linux: a movie's "GetFlashFiles" call all the way from the call request
// to the target file, and
// the file browser's process collected once it ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "base/text.h"
#include "bridge/dispatcher.h"
#include "bridge/files/download.h"
#include "bridge/files/linux/curl_transport.h"
#include "bridge/files/process_launcher.h"
#include "bridge/files/transport_error.h"
#include "tests/bridge/platform_support.h"
#include "tests/support/download_server.h"
#include "tests/support/recording_host.h"

namespace {

namespace fs = std::filesystem;

// Downloads for real. The player window maps "d:" through its drive map; here
// the target's drive is a scratch folder.
class DownloadingHost : public RecordingHost {
 public:
  explicit DownloadingHost(fs::path drive) : m_drive(std::move(drive)) {}
  std::int32_t DownloadFile(std::u16string_view url, std::u16string_view target) override {
    RecordingHost::DownloadFile(url, target);
    fs::path local = m_drive / fs::path(target.substr(3)).u16string();
    return ::DownloadFile(url, local.u16string(), *m_transport);
  }

 private:
  fs::path m_drive;
  std::unique_ptr<HttpTransport> m_transport = MakeTestTransport();
};

std::u16string GetFlashFilesRequest(const std::u16string& url) {
  return u"<invoke name=\"GetFlashFiles:" + url + u"\" returntype=\"xml\"><arguments/></invoke>";
}

TEST(GetFlashFiles, StoresTheBodyInTheTargetFile) {
  SetEnvironment("no_proxy", "127.0.0.1");
  ScratchFolder drive;
  DownloadServer server;
  DownloadingHost host(drive.path());
  host.KeepReply(AnswerCall(GetFlashFilesRequest(server.Url("/bytes/3000")), host));
  EXPECT_TRUE(ReadFileBytes(drive.path() / "qavo.rar") == PatternBytes(3000));
  EXPECT_TRUE(host.replies.empty());

  // A broken connection leaves the call's handling with the error, no reply,
  // and the earlier download in place.
  EXPECT_THROW(host.KeepReply(AnswerCall(GetFlashFilesRequest(server.Url("/cut/300000")), host)),
               TransportError);
  EXPECT_TRUE(ReadFileBytes(drive.path() / "qavo.rar") == PatternBytes(3000));
  EXPECT_TRUE(host.replies.empty());
}

// The transport tells its observer how far the body has come, and ends the
// download as a broken connection when the observer says so: the earlier
// target stays and no temporary file is left.
TEST(CurlTransport, ReportsProgressAndStopsWhenTheObserverCancels) {
  SetEnvironment("no_proxy", "127.0.0.1");
  ScratchFolder folder;
  DownloadServer server;
  const std::u16string target = folder.Child("qavo.rar");
  struct Case {
    const char* path;
    bool cancel;             // once half the body has come
    long long lastReceived;  // the last figures the observer was told
    long long lastTotal;
  } cases[] = {
      {"/bytes/3000000", false, 3000000, 3000000},
      {"/hang/200000", true, 100000, 200000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    WriteFileBytes(folder.path() / "qavo.rar", "old");
    CurlTransport transport(u"tobrin");
    long long received = -1;
    long long total = -1;
    transport.ObserveProgress([&](long long bytes, long long length) {
      received = bytes;
      total = length;
      return !(c.cancel && bytes >= 100000);
    });
    if (c.cancel) {
      EXPECT_THROW(DownloadFile(server.Url(c.path), target, transport), TransportCancelled);
      EXPECT_TRUE(ReadFileBytes(folder.path() / "qavo.rar") == "old");
    } else {
      EXPECT_EQ(DownloadFile(server.Url(c.path), target, transport), kDownloadOk);
    }
    EXPECT_LE(received, c.lastReceived);
    EXPECT_GT(received, 0);
    EXPECT_EQ(total, c.lastTotal);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"qavo.rar"});
  }
}

// Children of this process that have ended but were not collected.
int CountZombieChildren() {
  int zombies = 0;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::string stat = ReadFileBytes(entry.path() / "stat");
    std::size_t close = stat.rfind(')');
    if (close == std::string::npos || close + 4 > stat.size()) continue;
    char state = stat[close + 2];
    long parent = std::strtol(stat.c_str() + close + 4, nullptr, 10);
    if (state == 'Z' && parent == getpid()) ++zombies;
  }
  return zombies;
}

TEST(XdgOpen, LeavesNoZombieBehind) {
  ScratchFolder folder;
  fs::path log = folder.path() / "arguments";
  StubFileBrowser stub(folder, log);
  OpenFolder(u"/tmp", *MakeProcessLauncher());
  ASSERT_TRUE(WaitForFile(log, 30));
  int zombies = 1;
  for (int i = 0; i < 100 && zombies > 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    zombies = CountZombieChildren();
  }
  EXPECT_EQ(zombies, 0);
}

}  // namespace
