/*
 * Maps a drive D path into the download folder and converts any other path to UTF-8 unchanged. The
 * folder comes from a child process, with the home folder as fallback; nothing is cached, so each
 * drive D path runs that program again and waits for it.
 */
#include "bridge/linux/local_path.h"

#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "bridge/text.h"

extern char** environ;

namespace {

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/";
}

// The first line `xdg-user-dir DOWNLOAD` prints; empty when it cannot run.
std::string AskXdgUserDir() {
  int fds[2];
  // Close-on-exec keeps both pipe ends out of the child; the copy made on its standard output
  // stays open.
  if (pipe2(fds, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  char program[] = "xdg-user-dir";
  char which[] = "DOWNLOAD";
  char* argv[] = {program, which, nullptr};
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its write end before reading, or the loop below would never see the end
  // of the output.
  close(fds[1]);
  std::string out;
  if (rc == 0) {
    char chunk[512];
    ssize_t n;
    while ((n = read(fds[0], chunk, sizeof chunk)) > 0 || (n < 0 && errno == EINTR)) {
      if (n > 0) out.append(chunk, static_cast<std::size_t>(n));
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out.clear();
  }
  close(fds[0]);
  out = out.substr(0, out.find('\n'));
  return out;
}

bool IsDriveD(std::u16string_view path) {
  return path.size() >= 2 && (path[0] == u'd' || path[0] == u'D') && path[1] == u':';
}

}  // namespace

std::string DownloadFolder() {
  std::string folder = AskXdgUserDir();
  return folder.empty() ? HomeFolder() + "/Downloads" : folder;
}

std::string LocalPath(std::u16string_view path) {
  if (!IsDriveD(path)) return text::Utf16ToWtf8(path);
  std::u16string rest(path.substr(2));
  for (char16_t& c : rest) {
    if (c == u'\\') c = u'/';
  }
  // "D:\a\b.txt" has become "/a/b.txt" here. "D:a" still needs its slash, while a bare "D:" stays
  // empty and yields the folder itself.
  if (!rest.empty() && rest[0] != u'/') rest.insert(rest.begin(), u'/');
  return DownloadFolder() + text::Utf16ToWtf8(rest);
}
