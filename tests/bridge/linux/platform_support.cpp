#include "tests/bridge/platform_support.h"

#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/linux/program_file.h"
#include "base/text.h"
#include "bridge/files/linux/curl_transport.h"
#include "tests/support/test_files.h"

std::unique_ptr<HttpTransport> MakeTestTransport(const std::filesystem::path& certificate,
                                                 TransportLimits limits) {
  return std::make_unique<CurlTransport>(u"tobrin", certificate.string(), limits);
}

// Empty: nothing prevents the TLS tests here.
std::string TlsUntestableReason() {
  return {};
}

// procfs takes no new files, not even from root, who may write anywhere else.
std::u16string ReadOnlyFolderTarget() {
  return u"/proc/qavo.rar";
}

// The count includes the descriptor that the iteration itself holds open, so it is meant for
// comparing two counts.
std::optional<std::size_t> OpenHandleCount() {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    ++count;
  }
  return count;
}

extern char** environ;

DownloadProcess::DownloadProcess(const std::u16string& url, const std::u16string& target) {
  std::filesystem::path helper =
      std::filesystem::path(ProgramFolder().value_or(".")) / "download_helper";
  std::vector<std::string> words{helper.string(), text::Utf16ToUtf8(url),
                                 text::Utf16ToUtf8(target)};
  std::vector<char*> argv;
  // The pointers lead into the strings of words, which must not change or grow until the process
  // has been started.
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  // posix_spawn returns its error number, so 0 is the only success. argv ends with the null
  // pointer it requires.
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    throw std::runtime_error("cannot start " + helper.string());
  }
  m_process = pid;
}

DownloadProcess::~DownloadProcess() {
  Kill();
}

void DownloadProcess::Kill() {
  // Makes a second call harmless, such as the destructor's after a test's own Kill. It also keeps
  // 0 and -1 from kill(), where they stand for whole groups of processes.
  if (m_process <= 0) return;
  kill(static_cast<pid_t>(m_process), SIGKILL);
  // Waits for the end, so the process is gone and collected when Kill returns.
  waitpid(static_cast<pid_t>(m_process), nullptr, 0);
  m_process = 0;
}

std::string GiveToAnotherUser(const std::filesystem::path& file) {
  // "nobody" on Debian.
  constexpr uid_t kOtherUser = 65534;
  if (chown(file.c_str(), kOtherUser, kOtherUser) != 0) {
    return "cannot give a file to another user: " + std::string(std::strerror(errno));
  }
  return {};
}

namespace {

// Reads errno, so it has to be called right after the call that failed.
std::string SystemError(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

bool WriteProcFile(const char* file, const std::string& text) {
  std::ofstream out(file);
  // Flushed here because the kernel may refuse the text only when it is written, and the stream's
  // state must show that.
  return static_cast<bool>(out << text << std::flush);
}

// Mounts made by a test stay private to its process and vanish with it. A user
// other than root gets the right to mount from a user namespace of its own.
bool EnterPrivateMountNamespace(std::string& whyNot) {
  static bool entered = false;
  if (entered) return true;
  // Read before unshare: in a new user namespace the ids are unmapped until the maps below are
  // written.
  const uid_t uid = geteuid();
  const gid_t gid = getegid();
  if (unshare(CLONE_NEWNS | (uid == 0 ? 0 : CLONE_NEWUSER)) != 0) {
    whyNot = SystemError("no mount namespace of the test's own");
    return false;
  }
  // The order matters: without privileges the kernel accepts a gid_map only after setgroups is
  // denied. A line such as "0 1000 1" makes user 1000 outside root inside, for a single id.
  if (uid != 0 && !(WriteProcFile("/proc/self/setgroups", "deny") &&
                    WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
                    WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))) {
    whyNot = "cannot map the user into its namespace";
    return false;
  }
  // A new namespace may still share mount events with the old one; this stops that for the whole
  // tree.
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    whyNot = SystemError("cannot make mounts private");
    return false;
  }
  // Set only after every step has worked. Later calls then return at once and do not enter another
  // namespace.
  entered = true;
  return true;
}

}  // namespace

SmallFileSystem::SmallFileSystem(const ScratchFolder& folder, std::size_t bytes) {
  if (!EnterPrivateMountNamespace(m_whyNot)) return;
  std::filesystem::path mountPoint = folder.path() / "small";
  std::filesystem::create_directory(mountPoint);
  const std::string options = "size=" + std::to_string(bytes);
  if (mount("tobrin-test", mountPoint.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) !=
      0) {
    m_whyNot = SystemError("cannot mount a tmpfs");
    return;
  }
  // Set only once the mount stands, so the destructor unmounts nothing after a failure.
  m_path = mountPoint;
}

// Unmounted first, so the scratch folder can go.
SmallFileSystem::~SmallFileSystem() {
  // MNT_DETACH takes the mount out of the tree even while a file in it is open.
  if (!m_path.empty()) umount2(m_path.c_str(), MNT_DETACH);
}

// The stand-in lies beside the test program; here it takes xdg-open's name.
StubFileBrowser::StubFileBrowser(const ScratchFolder& folder, const std::filesystem::path& log) {
  std::filesystem::create_symlink(
      std::filesystem::path(ProgramFolder().value_or(".")) / "argument_recorder",
      folder.path() / "xdg-open");
  const char* path = std::getenv("PATH");
  // Copied before PATH is changed, as the pointer from getenv may not survive that.
  m_savedPath = path ? path : "";
  // The stub's folder goes first so that it is found before an installed xdg-open. The rest of
  // PATH stays usable.
  SetEnvironment("PATH", folder.path().string() + ":" + m_savedPath);
  SetEnvironment("TOBRIN_STUB_LOG", log.string());
}

StubFileBrowser::~StubFileBrowser() {
  SetEnvironment("PATH", m_savedPath);
}

// The leading "./" keeps xdg-open from reading "-x y" as an option.
const char kOptionLikePathSeen[] = "./-x y";
