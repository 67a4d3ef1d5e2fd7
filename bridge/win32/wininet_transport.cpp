/*
 * Fetches files over HTTP through WinINet. SplitUrl turns a URL into an HttpTarget; the transport
 * opens a session, the session a connection to the target's host and port, and the connection a
 * GET request for its object. Each of these closes its own WinINet handle, and closing a parent
 * ends its children, so session and connection must outlive the request. A request has to be sent
 * before its status or body is read. Most failures are thrown as TransportError, but a request
 * that cannot be opened comes back null.
 */
#include "bridge/win32/wininet_transport.h"

#include <windows.h>
#include <wininet.h>

#include <cwchar>
#include <vector>

#include "bridge/text.h"
#include "bridge/transport_error.h"

namespace {

const wchar_t* Wide(const std::u16string& s) {
  return reinterpret_cast<const wchar_t*>(s.c_str());
}

std::u16string FromWide(const wchar_t* s, std::size_t n) {
  return std::u16string(reinterpret_cast<const char16_t*>(s), n);
}

// WinINet's own text for its error codes, else the system's.
[[noreturn]] void ThrowLastError() {
  // Read before anything else, as the calls below may overwrite it.
  DWORD code = GetLastError();
  wchar_t* message = nullptr;
  // With both sources named, wininet.dll's message table is searched before the system's. Inserts
  // are ignored because no arguments are passed for them.
  DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS |
                FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_FROM_HMODULE;
  DWORD n = FormatMessageW(flags, GetModuleHandleW(L"wininet.dll"), code, 0,
                           reinterpret_cast<wchar_t*>(&message), 0, nullptr);
  std::string description;
  if (n > 0 && message) {
    while (n > 0 && (message[n - 1] == L'\r' || message[n - 1] == L'\n')) --n;
    description = text::Utf16ToUtf8(FromWide(message, n));
  }
  if (message) LocalFree(message);
  if (description.empty()) description = "Internet error " + std::to_string(code);
  throw TransportError(description);
}

// The one owner of a WinINet handle. It cannot be copied, since two owners would close the handle
// twice.
class Handle {
 public:
  explicit Handle(HINTERNET h) : h_(h) {}
  ~Handle() {
    if (h_) InternetCloseHandle(h_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HINTERNET get() const { return h_; }

 private:
  HINTERNET h_;
};

class WinInetRequest : public HttpRequest {
 public:
  explicit WinInetRequest(HINTERNET h) : h_(h) {}

  void Send() override {
    if (!HttpSendRequestW(h_.get(), nullptr, 0, nullptr, 0)) ThrowLastError();
  }

  int QueryStatusCode() override {
    wchar_t digits[32] = {};
    DWORD size = sizeof digits;
    // The status comes as text, such as "404", and size counts bytes, not characters. A result of
    // 0 means that no status could be read.
    if (!HttpQueryInfoW(h_.get(), HTTP_QUERY_STATUS_CODE, digits, &size, nullptr)) return 0;
    return static_cast<int>(std::wcstol(digits, nullptr, 10));
  }

  std::uint32_t QueryDataAvailable() override {
    DWORD available = 0;
    // A failed query looks like the end of the body here; it is Read that throws when the transfer
    // broke.
    if (!InternetQueryDataAvailable(h_.get(), &available, 0, 0)) return 0;
    return available;
  }

  std::size_t Read(std::uint8_t* buffer, std::size_t size) override {
    DWORD got = 0;
    if (!InternetReadFile(h_.get(), buffer, static_cast<DWORD>(size), &got)) ThrowLastError();
    // Counted over the whole request: with 1000 bytes announced and 600 received, a read that gets
    // nothing throws, while at 1000 it returns 0 as the normal end. A read of size 0 gets nothing
    // either way and proves neither.
    received_ += got;
    // Some WinINet builds end the body quietly when the connection breaks;
    // a body shorter than announced is a broken connection all the same.
    if (got == 0 && size > 0 && received_ < AnnouncedLength()) {
      // The read itself succeeded, so the code that ThrowLastError picks up has to be set by hand.
      SetLastError(ERROR_INTERNET_CONNECTION_ABORTED);
      ThrowLastError();
    }
    return got;
  }

 private:
  // The response's Content-Length; 0 when it announced none.
  std::uint64_t AnnouncedLength() {
    wchar_t digits[32] = {};
    DWORD size = sizeof digits;
    // With 0 the comparison in Read is never true, so a body of unknown length may end anywhere.
    if (!HttpQueryInfoW(h_.get(), HTTP_QUERY_CONTENT_LENGTH, digits, &size, nullptr)) return 0;
    return std::wcstoull(digits, nullptr, 10);
  }

  Handle h_;
  std::uint64_t received_ = 0;
};

class WinInetConnection : public HttpConnection {
 public:
  explicit WinInetConnection(HINTERNET h) : h_(h) {}

  std::unique_ptr<HttpRequest> OpenRequest(const HttpTarget& target) override {
    // Always from the server, and nothing kept in the cache: a download is
    // fetched afresh and may be large.
    DWORD flags =
        INTERNET_FLAG_EXISTING_CONNECT | INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE;
    if (target.secure) flags |= INTERNET_FLAG_SECURE;
    HINTERNET request = HttpOpenRequestW(h_.get(), L"GET", Wide(target.object), L"HTTP/1.0",
                                         nullptr, nullptr, flags, 0);
    if (!request) return nullptr;
    return std::make_unique<WinInetRequest>(request);
  }

 private:
  Handle h_;
};

class WinInetSession : public HttpSession {
 public:
  explicit WinInetSession(HINTERNET h) : h_(h) {}

  std::unique_ptr<HttpConnection> Connect(const HttpTarget& target) override {
    HINTERNET connection = InternetConnectW(h_.get(), Wide(target.host), target.port, nullptr,
                                            nullptr, INTERNET_SERVICE_HTTP, 0, 0);
    if (!connection) ThrowLastError();
    return std::make_unique<WinInetConnection>(connection);
  }

 private:
  Handle h_;
};

}  // namespace

WinInetTransport::WinInetTransport(std::u16string userAgent) : userAgent_(std::move(userAgent)) {}

std::optional<HttpTarget> WinInetTransport::SplitUrl(std::u16string_view url) {
  std::u16string input(url);
  // An escaped byte takes three characters, as a space becomes "%20", hence the factor. Should the
  // guess still be too small, the call puts the size it needs into length and is tried once more.
  std::vector<wchar_t> canonical(input.size() * 3 + 64);
  DWORD length = static_cast<DWORD>(canonical.size());
  if (!InternetCanonicalizeUrlW(Wide(input), canonical.data(), &length, ICU_BROWSER_MODE)) {
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return std::nullopt;
    canonical.resize(length + 1);
    length = static_cast<DWORD>(canonical.size());
    if (!InternetCanonicalizeUrlW(Wide(input), canonical.data(), &length, ICU_BROWSER_MODE)) {
      return std::nullopt;
    }
  }
  URL_COMPONENTSW parts{};
  parts.dwStructSize = sizeof parts;
  // Non-zero lengths ask for pointers into the canonical text.
  parts.dwSchemeLength = parts.dwHostNameLength = parts.dwUrlPathLength = parts.dwExtraInfoLength =
      1;
  if (!InternetCrackUrlW(canonical.data(), length, 0, &parts)) return std::nullopt;
  if (!parts.lpszHostName || parts.dwHostNameLength == 0) return std::nullopt;

  HttpTarget target;
  // The parts are not null-terminated and point into canonical, which is gone after the return, so
  // each is copied by its length.
  target.scheme = FromWide(parts.lpszScheme, parts.dwSchemeLength);
  target.host = FromWide(parts.lpszHostName, parts.dwHostNameLength);
  target.port = parts.nPort;
  target.secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
  if (parts.lpszUrlPath) target.object = FromWide(parts.lpszUrlPath, parts.dwUrlPathLength);
  if (parts.lpszExtraInfo) {
    target.object += FromWide(parts.lpszExtraInfo, parts.dwExtraInfoLength);
  }
  // An empty path with the extra info "?x=1" becomes "/?x=1", and with no extra info just "/".
  if (target.object.empty() || target.object[0] != u'/') target.object.insert(0, u"/");
  return target;
}

std::unique_ptr<HttpSession> WinInetTransport::OpenSession() {
  // PRECONFIG takes the proxy settings from the system's configuration.
  HINTERNET session =
      InternetOpenW(Wide(userAgent_), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
  if (!session) ThrowLastError();
  return std::make_unique<WinInetSession>(session);
}

std::unique_ptr<HttpTransport> MakeHttpTransport(std::u16string_view applicationName) {
  return std::make_unique<WinInetTransport>(std::u16string(applicationName));
}
