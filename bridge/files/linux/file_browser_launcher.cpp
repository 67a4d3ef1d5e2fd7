// The file browser on Linux is the desktop's, started through xdg-open.
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <string>
#include <thread>

#include "base/text.h"
#include "bridge/files/detail/url.h"
#include "bridge/files/process_launcher.h"

extern char** environ;

namespace {

class XdgOpenLauncher : public ProcessLauncher {
 public:
  bool StartFileBrowser(const std::vector<std::u16string>& arguments) override {
    // What xdg-open takes for a URL goes to the desktop's handler of its
    // scheme, a web browser or worse, around the rule that only http and
    // https links leave the page. What the drive map left with a scheme is
    // no local path: it opens nothing.
    for (const std::u16string& argument : arguments) {
      if (HasUrlScheme(argument)) return false;
    }
    std::vector<std::string> words{"xdg-open"};
    for (const std::u16string& argument : arguments) {
      std::string path = text::Utf16ToUtf8(argument);
      // xdg-open takes any word that starts with '-' for an option.
      if (!path.empty() && path[0] == '-') path.insert(0, "./");
      words.push_back(std::move(path));
    }
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    // Nobody waits for the browser; this thread collects it when it ends.
    std::thread([pid] {
      while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
      }
    }).detach();
    return true;
  }
};

}  // namespace

std::unique_ptr<ProcessLauncher> MakeProcessLauncher() {
  return std::make_unique<XdgOpenLauncher>();
}
