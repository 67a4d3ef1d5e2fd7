#include "bridge/files/staged_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "base/text.h"

namespace {

constexpr int kNameAttempts = 100;
constexpr std::string_view kSuffix = ".part";

// The temporary file of a download: "." NAME "." PID "." ATTEMPT ".part".
std::string TemporaryName(const std::string& name, pid_t pid, int attempt) {
  return "." + name + "." + std::to_string(pid) + "." + std::to_string(attempt) +
         std::string(kSuffix);
}

bool AllDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The process that wrote `entry`, when the name is one TemporaryName makes.
std::optional<pid_t> WriterOf(std::string_view entry) {
  if (entry.size() <= 1 + kSuffix.size() || entry[0] != '.') return std::nullopt;
  if (entry.substr(entry.size() - kSuffix.size()) != kSuffix) return std::nullopt;
  std::string_view rest = entry.substr(1, entry.size() - 1 - kSuffix.size());
  std::size_t attemptDot = rest.rfind('.');
  if (attemptDot == std::string_view::npos || !AllDigits(rest.substr(attemptDot + 1))) {
    return std::nullopt;
  }
  rest = rest.substr(0, attemptDot);
  std::size_t pidDot = rest.rfind('.');
  if (pidDot == std::string_view::npos || pidDot == 0) return std::nullopt;
  std::string_view digits = rest.substr(pidDot + 1);
  if (!AllDigits(digits) || digits.size() > 9) return std::nullopt;
  long pid = std::stol(std::string(digits));
  if (pid <= 0) return std::nullopt;
  return static_cast<pid_t>(pid);
}

// A download killed mid-body leaves its temporary file behind, and nobody
// else will ever remove it. Only files of our own naming go, only this
// user's, and only once the process that wrote them is gone: a download
// still running keeps its file.
void RemoveLeftovers(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  const int fd = dirfd(dir);
  while (const dirent* entry = readdir(dir)) {
    std::optional<pid_t> writer = WriterOf(entry->d_name);
    if (!writer) continue;
    struct stat info {};
    if (fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(info.st_mode) || info.st_uid != geteuid()) continue;
    if (kill(*writer, 0) == 0 || errno != ESRCH) continue;
    unlinkat(fd, entry->d_name, 0);
  }
  closedir(dir);
}

}  // namespace

struct StagedFile::Impl {
  std::string target;
  std::string temporary;
  int fd = -1;
  bool committed = false;
};

StagedFile::StagedFile() : m_impl(std::make_unique<Impl>()) {}

StagedFile::~StagedFile() {
  if (m_impl->fd >= 0) close(m_impl->fd);
  if (!m_impl->committed && !m_impl->temporary.empty()) unlink(m_impl->temporary.c_str());
}

bool StagedFile::Open(std::u16string_view target) {
  m_impl->target = text::Utf16ToUtf8(target);
  std::size_t slash = m_impl->target.rfind('/');
  std::string folder = slash == std::string::npos ? "." : m_impl->target.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? m_impl->target : m_impl->target.substr(slash + 1);
  if (folder.back() != '/') folder += '/';
  RemoveLeftovers(folder);
  // A hidden name of our own beside the target, never an existing file.
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string candidate = folder + TemporaryName(name, getpid(), attempt);
    int fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      m_impl->fd = fd;
      m_impl->temporary = candidate;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

bool StagedFile::Write(const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = write(m_impl->fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool StagedFile::Commit() {
  int fd = m_impl->fd;
  m_impl->fd = -1;
  if (close(fd) != 0) return false;
  if (std::rename(m_impl->temporary.c_str(), m_impl->target.c_str()) != 0) return false;
  m_impl->committed = true;
  return true;
}
