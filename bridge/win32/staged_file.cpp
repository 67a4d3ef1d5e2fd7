/*
 * Builds a file's new content under a temporary name beside the target, so that the target keeps
 * its old content until the new one is complete. Open creates the temporary file, Write appends to
 * it, and Commit closes it and moves it over the target. The calls must come in that order, as
 * Write and Commit use the handle that Open left. Without a successful Commit the destructor
 * deletes the temporary file.
 */
#include "bridge/staged_file.h"

#include <windows.h>

#include <string>

namespace {

// Paths this long are refused, as the classic Windows file API does.
constexpr std::size_t kMaxPath = 260;
constexpr int kNameAttempts = 100;

const wchar_t* Wide(const std::u16string& s) {
  return reinterpret_cast<const wchar_t*>(s.c_str());
}

std::u16string Number(unsigned long value) {
  std::u16string digits;
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
    value /= 10;
  } while (value);
  return digits;
}

}  // namespace

struct StagedFile::Impl {
  std::u16string target;
  std::u16string temporary;
  HANDLE file = INVALID_HANDLE_VALUE;
  bool committed = false;
};

StagedFile::StagedFile() : impl_(std::make_unique<Impl>()) {}

StagedFile::~StagedFile() {
  // The file was opened without sharing, so it has to be closed before DeleteFileW can remove it.
  if (impl_->file != INVALID_HANDLE_VALUE) CloseHandle(impl_->file);
  if (!impl_->committed && !impl_->temporary.empty()) DeleteFileW(Wide(impl_->temporary));
}

bool StagedFile::Open(std::u16string_view target) {
  if (target.size() >= kMaxPath) return false;
  impl_->target = std::u16string(target);
  std::size_t cut = impl_->target.find_last_of(u"\\/:");
  std::u16string folder = cut == std::u16string::npos ? u"" : impl_->target.substr(0, cut + 1);
  std::u16string name = impl_->target.substr(cut == std::u16string::npos ? 0 : cut + 1);
  // A name of our own beside the target, never an existing file.
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    // In process 1234 the target "C:\a\b.txt" is first tried as "C:\a\~b.txt.1234.0.tmp", then
    // with 1, 2 and so on while the name is taken.
    std::u16string candidate = folder + u"~" + name + u"." + Number(GetCurrentProcessId()) + u"." +
                               Number(static_cast<unsigned long>(attempt)) + u".tmp";
    if (candidate.size() >= kMaxPath) return false;
    HANDLE file = CreateFileW(Wide(candidate), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      impl_->file = file;
      impl_->temporary = candidate;
      return true;
    }
    if (GetLastError() != ERROR_FILE_EXISTS) return false;
  }
  return false;
}

bool StagedFile::Write(const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    DWORD piece = size > MAXDWORD ? MAXDWORD : static_cast<DWORD>(size);
    DWORD written = 0;
    // A write of no bytes counts as a failure, since the loop would otherwise never end.
    if (!WriteFile(impl_->file, data, piece, &written, nullptr) || written == 0) return false;
    data += written;
    size -= written;
  }
  return true;
}

bool StagedFile::Commit() {
  HANDLE file = impl_->file;
  // Cleared first, so that the destructor does not close the handle again when a step below fails.
  impl_->file = INVALID_HANDLE_VALUE;
  if (!CloseHandle(file)) return false;
  if (!MoveFileExW(Wide(impl_->temporary), Wide(impl_->target), MOVEFILE_REPLACE_EXISTING)) {
    return false;
  }
  impl_->committed = true;
  return true;
}
