/*
 * Stages a download through a POSIX descriptor and an atomic rename. The order is Open, then Write
 * as often as needed, then Commit; the destructor closes a descriptor still open and unlinks the
 * temporary file if no commit succeeded.
 */
#include "bridge/staged_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "bridge/text.h"

namespace {
constexpr int kNameAttempts = 100;
}  // namespace

struct StagedFile::Impl {
  std::string target;
  std::string temporary;
  int fd = -1;
  bool committed = false;
};

StagedFile::StagedFile() : impl_(std::make_unique<Impl>()) {}

StagedFile::~StagedFile() {
  if (impl_->fd >= 0) close(impl_->fd);
  if (!impl_->committed && !impl_->temporary.empty()) unlink(impl_->temporary.c_str());
}

bool StagedFile::Open(std::u16string_view target) {
  impl_->target = text::Utf16ToUtf8(target);
  std::size_t slash = impl_->target.rfind('/');
  std::string folder = slash == std::string::npos ? "." : impl_->target.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? impl_->target : impl_->target.substr(slash + 1);
  if (folder.back() != '/') folder += '/';
  // A hidden name of our own beside the target, never an existing file.
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    // For "/d/a.txt" in process 42 the first candidate is "/d/.a.txt.42.0.part".
    std::string candidate = folder + "." + name + "." + std::to_string(getpid()) + "." +
                            std::to_string(attempt) + ".part";
    int fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      impl_->fd = fd;
      impl_->temporary = candidate;
      return true;
    }
    // Only a name already taken is worth another attempt number.
    if (errno != EEXIST) return false;
  }
  return false;
}

bool StagedFile::Write(const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    // write may take fewer bytes than asked, so the loop goes on with the rest.
    ssize_t n = write(impl_->fd, data, size);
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
  int fd = impl_->fd;
  // Forgotten before closing, so that the destructor cannot close the same number again after it
  // was reused for another file.
  impl_->fd = -1;
  if (close(fd) != 0) return false;
  if (std::rename(impl_->temporary.c_str(), impl_->target.c_str()) != 0) return false;
  impl_->committed = true;
  return true;
}
