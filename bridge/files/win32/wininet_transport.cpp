#include "bridge/files/win32/wininet_transport.h"

#include <windows.h>
#include <wininet.h>

#include <cwchar>
#include <memory>
#include <vector>

#include "base/text.h"
#include "base/win32/wide_text.h"
#include "bridge/files/detail/url.h"
#include "bridge/files/transport_error.h"

namespace {

// WinINet's own text for its error codes, else the system's.
[[noreturn]] void ThrowLastError() {
  DWORD code = GetLastError();
  wchar_t* message = nullptr;
  DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS |
                FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_FROM_HMODULE;
  DWORD n = FormatMessageW(flags, GetModuleHandleW(L"wininet.dll"), code, 0,
                           reinterpret_cast<wchar_t*>(&message), 0, nullptr);
  std::string description;
  if (n > 0 && message) {
    while (n > 0 && (message[n - 1] == L'\r' || message[n - 1] == L'\n')) --n;
    description = text::Utf16ToUtf8(text::FromWide({message, n}));
  }
  if (message) LocalFree(message);
  if (description.empty()) description = "Internet error " + std::to_string(code);
  throw TransportError(description);
}

struct CloseInternetHandle {
  void operator()(HINTERNET h) const { InternetCloseHandle(h); }
};
using Handle = std::unique_ptr<void, CloseInternetHandle>;

// Some WinINet builds follow a redirect loop without end, and some go on from
// https to plain http; redirections are followed here instead.
constexpr int kMaxRedirections = 30;

// The parts of a canonical URL; nothing when it has no host.
std::optional<HttpTarget> CrackUrl(const wchar_t* canonical, DWORD length) {
  URL_COMPONENTSW parts{};
  parts.dwStructSize = sizeof parts;
  // Non-zero lengths ask for pointers into the canonical text.
  parts.dwSchemeLength = parts.dwHostNameLength = parts.dwUrlPathLength = parts.dwExtraInfoLength =
      1;
  if (!InternetCrackUrlW(canonical, length, 0, &parts)) return std::nullopt;
  if (!parts.lpszHostName || parts.dwHostNameLength == 0) return std::nullopt;

  HttpTarget target;
  target.scheme = text::FromWide({parts.lpszScheme, parts.dwSchemeLength});
  target.host = text::FromWide({parts.lpszHostName, parts.dwHostNameLength});
  target.port = parts.nPort;
  target.secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
  if (parts.lpszUrlPath) target.object = text::FromWide({parts.lpszUrlPath, parts.dwUrlPathLength});
  if (parts.lpszExtraInfo) {
    target.object += text::FromWide({parts.lpszExtraInfo, parts.dwExtraInfoLength});
  }
  if (target.object.empty() || target.object[0] != u'/') target.object.insert(0, u"/");
  return target;
}

std::u16string UrlOf(const HttpTarget& target) {
  std::u16string host = target.host;
  if (host.find(u':') != std::u16string::npos) host = u"[" + host + u"]";
  return std::u16string(target.secure ? u"https://" : u"http://") + host + u":" +
         text::Utf8ToUtf16(std::to_string(target.port)) + target.object;
}

// `relative` resolved against `base` as a browser does.
std::optional<std::u16string> CombineUrl(const std::u16string& base,
                                         const std::u16string& relative) {
  std::vector<wchar_t> combined(base.size() + relative.size() * 3 + 64);
  DWORD length = static_cast<DWORD>(combined.size());
  const std::wstring wideBase = text::ToWide(base);
  const std::wstring wideRelative = text::ToWide(relative);
  if (!InternetCombineUrlW(wideBase.c_str(), wideRelative.c_str(), combined.data(), &length,
                           ICU_BROWSER_MODE)) {
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return std::nullopt;
    combined.resize(length + 1);
    length = static_cast<DWORD>(combined.size());
    if (!InternetCombineUrlW(wideBase.c_str(), wideRelative.c_str(), combined.data(), &length,
                             ICU_BROWSER_MODE)) {
      return std::nullopt;
    }
  }
  return text::FromWide({combined.data(), length});
}

bool IsHttpScheme(const std::u16string& scheme) {
  std::u16string lower = scheme;
  for (char16_t& c : lower) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return lower == u"http" || lower == u"https";
}

bool IsRedirection(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Set on the session and again on every request: some WinINet builds take
// the connect limit from the request only.
void SetLimits(HINTERNET h, const TransportLimits& limits) {
  DWORD connect = static_cast<DWORD>(limits.connect.count());
  InternetSetOptionW(h, INTERNET_OPTION_CONNECT_TIMEOUT, &connect, sizeof connect);
  DWORD stall = static_cast<DWORD>(limits.stall.count());
  InternetSetOptionW(h, INTERNET_OPTION_RECEIVE_TIMEOUT, &stall, sizeof stall);
}

// A GET request that does not follow redirections by itself.
HINTERNET OpenGet(HINTERNET connection, const HttpTarget& target, const TransportLimits& limits) {
  // Always from the server, and nothing kept in the cache: a download is
  // fetched afresh and may be large.
  DWORD flags = INTERNET_FLAG_EXISTING_CONNECT | INTERNET_FLAG_RELOAD |
                INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_NO_AUTO_REDIRECT;
  if (target.secure) flags |= INTERNET_FLAG_SECURE;
  HINTERNET request = HttpOpenRequestW(connection, L"GET", text::ToWide(target.object).c_str(),
                                       L"HTTP/1.1", nullptr, nullptr, flags, 0);
  if (request) SetLimits(request, limits);
  return request;
}

class WinInetRequest : public HttpRequest {
 public:
  WinInetRequest(HINTERNET session, HINTERNET request, HttpTarget target,
                 const TransportLimits& limits)
      : m_session(session), m_limits(limits), m_target(std::move(target)), m_request(request) {}

  void Send() override {
    for (int redirections = 0;; ++redirections) {
      if (!HttpSendRequestW(m_request.get(), nullptr, 0, nullptr, 0)) ThrowLastError();
      std::optional<HttpTarget> next = RedirectionTarget();
      if (!next) return;
      if (redirections == kMaxRedirections) {
        throw TransportError("more than " + std::to_string(kMaxRedirections) + " redirections");
      }
      // A download asked for over TLS is never finished without it.
      if (m_target.secure && !next->secure) {
        throw TransportError("an https download was redirected to plain http");
      }
      // The next hop may lead to another host: a connection of its own.
      Handle connection(InternetConnectW(m_session, text::ToWide(next->host).c_str(), next->port,
                                         nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0));
      if (!connection) ThrowLastError();
      Handle request(OpenGet(connection.get(), *next, m_limits));
      if (!request) ThrowLastError();
      m_request = std::move(request);
      m_connection = std::move(connection);
      m_target = std::move(*next);
    }
  }

  int QueryStatusCode() override {
    wchar_t digits[32] = {};
    DWORD size = sizeof digits;
    if (!HttpQueryInfoW(m_request.get(), HTTP_QUERY_STATUS_CODE, digits, &size, nullptr)) return 0;
    return static_cast<int>(std::wcstol(digits, nullptr, 10));
  }

  std::uint32_t QueryDataAvailable() override {
    DWORD available = 0;
    if (!InternetQueryDataAvailable(m_request.get(), &available, 0, 0)) return 0;
    return available;
  }

  std::size_t Read(std::uint8_t* buffer, std::size_t size) override {
    DWORD got = 0;
    if (!InternetReadFile(m_request.get(), buffer, static_cast<DWORD>(size), &got)) {
      ThrowLastError();
    }
    m_received += got;
    // Some WinINet builds end the body quietly when the connection breaks;
    // a body shorter than announced is a broken connection all the same.
    if (got == 0 && size > 0 && m_received < AnnouncedLength()) {
      SetLastError(ERROR_INTERNET_CONNECTION_ABORTED);
      ThrowLastError();
    }
    return got;
  }

 private:
  // Where the response sends the request on; nothing when it is the final
  // response. A redirection without a Location is final as well.
  std::optional<HttpTarget> RedirectionTarget() {
    if (!IsRedirection(QueryStatusCode())) return std::nullopt;
    std::vector<wchar_t> location(256);
    DWORD size = static_cast<DWORD>(location.size() * sizeof(wchar_t));
    if (!HttpQueryInfoW(m_request.get(), HTTP_QUERY_LOCATION, location.data(), &size, nullptr)) {
      if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return std::nullopt;
      location.resize(size / sizeof(wchar_t) + 1);
      size = static_cast<DWORD>(location.size() * sizeof(wchar_t));
      if (!HttpQueryInfoW(m_request.get(), HTTP_QUERY_LOCATION, location.data(), &size, nullptr)) {
        return std::nullopt;
      }
    }
    std::u16string relative = text::FromWide({location.data(), size / sizeof(wchar_t)});
    if (relative.empty()) return std::nullopt;
    std::optional<std::u16string> url = CombineUrl(UrlOf(m_target), relative);
    std::optional<HttpTarget> next;
    if (url) next = CrackUrl(text::ToWide(*url).c_str(), static_cast<DWORD>(url->size()));
    if (!next || !IsHttpScheme(next->scheme))
      throw TransportError("a redirection to a place that is not an http or https URL");
    // As for the first request: the request line stays one line.
    next->object = EncodeBlanksAndControls(next->object);
    return next;
  }

  // The response's Content-Length; 0 when it announced none.
  std::uint64_t AnnouncedLength() {
    wchar_t digits[32] = {};
    DWORD size = sizeof digits;
    if (!HttpQueryInfoW(m_request.get(), HTTP_QUERY_CONTENT_LENGTH, digits, &size, nullptr)) {
      return 0;
    }
    return std::wcstoull(digits, nullptr, 10);
  }

  HINTERNET m_session;
  TransportLimits m_limits;
  HttpTarget m_target;
  // The first request runs over its connection object's handle; the request
  // of a redirection over a handle of its own, closed after the request.
  Handle m_connection;
  Handle m_request;
  std::uint64_t m_received = 0;
};

class WinInetConnection : public HttpConnection {
 public:
  WinInetConnection(HINTERNET session, HINTERNET h, const TransportLimits& limits)
      : m_session(session), m_limits(limits), m_handle(h) {}

  std::unique_ptr<HttpRequest> OpenRequest(const HttpTarget& target) override {
    HINTERNET request = OpenGet(m_handle.get(), target, m_limits);
    if (!request) return nullptr;
    return std::make_unique<WinInetRequest>(m_session, request, target, m_limits);
  }

 private:
  HINTERNET m_session;
  TransportLimits m_limits;
  Handle m_handle;
};

class WinInetSession : public HttpSession {
 public:
  WinInetSession(HINTERNET h, const TransportLimits& limits) : m_handle(h), m_limits(limits) {}

  std::unique_ptr<HttpConnection> Connect(const HttpTarget& target) override {
    HINTERNET connection =
        InternetConnectW(m_handle.get(), text::ToWide(target.host).c_str(), target.port, nullptr,
                         nullptr, INTERNET_SERVICE_HTTP, 0, 0);
    if (!connection) ThrowLastError();
    return std::make_unique<WinInetConnection>(m_handle.get(), connection, m_limits);
  }

 private:
  Handle m_handle;
  TransportLimits m_limits;
};

}  // namespace

WinInetTransport::WinInetTransport(std::u16string userAgent, TransportLimits limits)
    : m_userAgent(std::move(userAgent)), m_limits(limits) {}

std::optional<HttpTarget> WinInetTransport::SplitUrl(std::u16string_view url) {
  const std::wstring input = text::ToWide(url);
  std::vector<wchar_t> canonical(input.size() * 3 + 64);
  DWORD length = static_cast<DWORD>(canonical.size());
  if (!InternetCanonicalizeUrlW(input.c_str(), canonical.data(), &length, ICU_BROWSER_MODE)) {
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return std::nullopt;
    canonical.resize(length + 1);
    length = static_cast<DWORD>(canonical.size());
    if (!InternetCanonicalizeUrlW(input.c_str(), canonical.data(), &length, ICU_BROWSER_MODE)) {
      return std::nullopt;
    }
  }
  return CrackUrl(canonical.data(), length);
}

std::unique_ptr<HttpSession> WinInetTransport::OpenSession() {
  HINTERNET session = InternetOpenW(text::ToWide(m_userAgent).c_str(), INTERNET_OPEN_TYPE_PRECONFIG,
                                    nullptr, nullptr, 0);
  if (!session) ThrowLastError();
  SetLimits(session, m_limits);
  return std::make_unique<WinInetSession>(session, m_limits);
}

std::unique_ptr<HttpTransport> MakeHttpTransport(std::u16string_view applicationName) {
  return std::make_unique<WinInetTransport>(std::u16string(applicationName));
}
