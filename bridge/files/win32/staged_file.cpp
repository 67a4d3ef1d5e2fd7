#include "bridge/files/staged_file.h"

#include <windows.h>
// After windows.h, which it needs.
#include <aclapi.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/win32/wide_text.h"

namespace {

// Paths this long are refused, as the classic Windows file API does.
constexpr std::size_t kMaxPath = 260;
constexpr int kNameAttempts = 100;
constexpr std::u16string_view kSuffix = u".tmp";

std::u16string Number(unsigned long value) {
  std::u16string digits;
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
    value /= 10;
  } while (value);
  return digits;
}

// The temporary file of a download: "~" NAME "." PID "." ATTEMPT ".tmp".
std::u16string TemporaryName(const std::u16string& name, unsigned long pid, int attempt) {
  return u"~" + name + u"." + Number(pid) + u"." + Number(static_cast<unsigned long>(attempt)) +
         std::u16string(kSuffix);
}

bool AllDigits(std::u16string_view text) {
  if (text.empty()) return false;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return false;
  }
  return true;
}

bool EndsWithSuffix(std::u16string_view entry) {
  if (entry.size() < kSuffix.size()) return false;
  // File names compare without case on Windows.
  std::u16string_view end = entry.substr(entry.size() - kSuffix.size());
  for (std::size_t i = 0; i < end.size(); ++i) {
    char16_t c = end[i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != kSuffix[i]) return false;
  }
  return true;
}

// The process that wrote `entry`, when the name is one TemporaryName makes.
std::optional<DWORD> WriterOf(std::u16string_view entry) {
  if (entry.size() <= 1 + kSuffix.size() || entry[0] != u'~' || !EndsWithSuffix(entry)) {
    return std::nullopt;
  }
  std::u16string_view rest = entry.substr(1, entry.size() - 1 - kSuffix.size());
  std::size_t attemptDot = rest.rfind(u'.');
  if (attemptDot == std::u16string_view::npos || !AllDigits(rest.substr(attemptDot + 1))) {
    return std::nullopt;
  }
  rest = rest.substr(0, attemptDot);
  std::size_t pidDot = rest.rfind(u'.');
  if (pidDot == std::u16string_view::npos || pidDot == 0) return std::nullopt;
  std::u16string_view digits = rest.substr(pidDot + 1);
  if (!AllDigits(digits) || digits.size() > 9) return std::nullopt;
  DWORD pid = 0;
  for (char16_t c : digits) pid = pid * 10 + static_cast<DWORD>(c - u'0');
  if (pid == 0) return std::nullopt;
  return pid;
}

bool ProcessIsGone(DWORD pid) {
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  // Another user's process may refuse to be opened; it is there all the same.
  if (!process) return GetLastError() == ERROR_INVALID_PARAMETER;
  DWORD code = 0;
  bool ended = GetExitCodeProcess(process, &code) && code != STILL_ACTIVE;
  CloseHandle(process);
  return ended;
}

// The user this process runs as; empty when it cannot be read.
std::vector<BYTE> CurrentUser() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<BYTE> user(size);
  if (size == 0 || !GetTokenInformation(token, TokenUser, user.data(), size, &size)) user.clear();
  CloseHandle(token);
  return user;
}

bool OwnedBy(const std::u16string& file, const std::vector<BYTE>& user) {
  if (user.empty()) return false;
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetNamedSecurityInfoW(text::ToWide(file).c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION,
                            &owner, nullptr, nullptr, nullptr, &descriptor) != ERROR_SUCCESS) {
    return false;
  }
  bool same = owner && EqualSid(owner, reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid);
  LocalFree(descriptor);
  return same;
}

// A download killed mid-body leaves its temporary file behind, and nobody
// else will ever remove it. Only files of our own naming go, only this
// user's, and only once the process that wrote them is gone: a download
// still running keeps its file.
void RemoveLeftovers(const std::u16string& folder) {
  std::u16string pattern = folder + u"~*" + std::u16string(kSuffix);
  if (pattern.size() >= kMaxPath) return;
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW(text::ToWide(pattern).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  std::vector<BYTE> user;
  do {
    if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) {
      continue;
    }
    std::u16string entry = text::FromWide(found.cFileName);
    std::optional<DWORD> writer = WriterOf(entry);
    if (!writer || !ProcessIsGone(*writer)) continue;
    if (user.empty()) user = CurrentUser();
    std::u16string file = folder + entry;
    if (OwnedBy(file, user)) DeleteFileW(text::ToWide(file).c_str());
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

}  // namespace

struct StagedFile::Impl {
  std::u16string target;
  std::u16string temporary;
  HANDLE file = INVALID_HANDLE_VALUE;
  bool committed = false;
};

StagedFile::StagedFile() : m_impl(std::make_unique<Impl>()) {}

StagedFile::~StagedFile() {
  if (m_impl->file != INVALID_HANDLE_VALUE) CloseHandle(m_impl->file);
  if (!m_impl->committed && !m_impl->temporary.empty()) {
    DeleteFileW(text::ToWide(m_impl->temporary).c_str());
  }
}

bool StagedFile::Open(std::u16string_view target) {
  if (target.size() >= kMaxPath) return false;
  m_impl->target = std::u16string(target);
  std::size_t cut = m_impl->target.find_last_of(u"\\/:");
  std::u16string folder = cut == std::u16string::npos ? u"" : m_impl->target.substr(0, cut + 1);
  std::u16string name = m_impl->target.substr(cut == std::u16string::npos ? 0 : cut + 1);
  RemoveLeftovers(folder);
  // A name of our own beside the target, never an existing file.
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::u16string candidate = folder + TemporaryName(name, GetCurrentProcessId(), attempt);
    if (candidate.size() >= kMaxPath) return false;
    HANDLE file = CreateFileW(text::ToWide(candidate).c_str(), GENERIC_WRITE, 0, nullptr,
                              CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      m_impl->file = file;
      m_impl->temporary = candidate;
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
    if (!WriteFile(m_impl->file, data, piece, &written, nullptr) || written == 0) return false;
    data += written;
    size -= written;
  }
  return true;
}

bool StagedFile::Commit() {
  HANDLE file = m_impl->file;
  m_impl->file = INVALID_HANDLE_VALUE;
  if (!CloseHandle(file)) return false;
  if (!MoveFileExW(text::ToWide(m_impl->temporary).c_str(), text::ToWide(m_impl->target).c_str(),
                   MOVEFILE_REPLACE_EXISTING)) {
    return false;
  }
  m_impl->committed = true;
  return true;
}
