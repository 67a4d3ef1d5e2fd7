#include "bridge/files/linux/curl_transport.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>

#include "base/text.h"
#include "bridge/files/detail/url.h"
#include "bridge/files/transport_error.h"

namespace {

// Receive buffer of the connection, in bytes: the most one receive brings.
constexpr long kReceiveBufferBytes = 256 * 1024;
constexpr int kPollMilliseconds = 1000;
// This libcurl follows redirections without end, so a server that redirects
// to itself would hold the download for ever; newer ones stop at 30.
constexpr long kMaxRedirections = 30;

struct Settings {
  std::string userAgent;
  std::string trustedCaFile;
  TransportLimits limits;
  CurlTransport::ProgressObserver observer;
};

using Clock = std::chrono::steady_clock;

class CurlRequest : public HttpRequest {
 public:
  CurlRequest(const Settings& settings, const std::string& url, bool secure)
      : m_stall(settings.limits.stall), m_observer(settings.observer) {
    if (!m_multi || !m_easy) throw TransportError("libcurl could not start a transfer");
    m_errorText[0] = '\0';
    CURL* easy = m_easy.get();
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, m_errorText);
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A download asked for over TLS is never finished without it: a
    // redirection to plain http fails as a refused connection would.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(settings.limits.connect.count()));
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirections);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, settings.userAgent.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, kReceiveBufferBytes);
    if (!settings.trustedCaFile.empty()) {
      curl_easy_setopt(easy, CURLOPT_CAINFO, settings.trustedCaFile.c_str());
    }
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlRequest::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
  }

  ~CurlRequest() override {
    if (m_added) curl_multi_remove_handle(m_multi.get(), m_easy.get());
  }

  void Send() override {
    if (curl_multi_add_handle(m_multi.get(), m_easy.get()) != CURLM_OK)
      Fail("libcurl could not add a transfer");
    m_added = true;
    // Up to the first piece of the final response's body, or its end.
    Pump([this] { return m_paused; });
    ThrowIfFailed();
  }

  int QueryStatusCode() override {
    long code = 0;
    if (curl_easy_getinfo(m_easy.get(), CURLINFO_RESPONSE_CODE, &code) != CURLE_OK) return 0;
    return static_cast<int>(code);
  }

  std::uint32_t QueryDataAvailable() override {
    if (!m_paused) Pump([this] { return m_paused; });
    // Body bytes are ready: a read as large as curl's receive buffer takes
    // all that one receive brings.
    return m_paused ? static_cast<std::uint32_t>(kReceiveBufferBytes) : 0;
  }

  std::size_t Read(std::uint8_t* buffer, std::size_t size) override {
    if (size > 0) {
      m_buffer = buffer;
      m_capacity = size;
      m_got = 0;
      if (m_paused) {
        m_paused = false;
        // May hand the held piece to OnBody at once.
        CURLcode rc = curl_easy_pause(m_easy.get(), CURLPAUSE_CONT);
        if (rc != CURLE_OK) Fail(curl_easy_strerror(rc));
      }
      Pump([this] { return m_got > 0; });
      m_buffer = nullptr;
      m_capacity = 0;
    }
    if (m_got > 0) {
      std::size_t got = m_got;
      m_got = 0;
      return got;
    }
    ThrowIfFailed();
    return 0;
  }

 private:
  // curl hands over what it received in pieces, each given again until it
  // is taken whole. The reader's buffer takes pieces while it has room; a
  // piece that does not fit is taken in parts: curl is paused, and the part
  // already taken is skipped when curl gives the piece again.
  static std::size_t OnBody(char* data, std::size_t one, std::size_t count, void* self) {
    auto& r = *static_cast<CurlRequest*>(self);
    std::size_t size = one * count;
    if (!r.m_buffer || r.m_got == r.m_capacity) {
      r.m_paused = true;
      return CURL_WRITEFUNC_PAUSE;
    }
    std::size_t rest = size - r.m_taken;
    std::size_t take = std::min(rest, r.m_capacity - r.m_got);
    std::memcpy(r.m_buffer + r.m_got, data + r.m_taken, take);
    r.m_got += take;
    if (take == rest) {
      r.m_taken = 0;
      return size;
    }
    r.m_taken += take;
    r.m_paused = true;
    return CURL_WRITEFUNC_PAUSE;
  }

  // Bytes received so far, headers included: any of them shows the server
  // is still there.
  curl_off_t Received() {
    curl_off_t body = 0;
    long headers = 0;
    curl_easy_getinfo(m_easy.get(), CURLINFO_SIZE_DOWNLOAD_T, &body);
    curl_easy_getinfo(m_easy.get(), CURLINFO_HEADER_SIZE, &headers);
    return body + headers;
  }

  // Runs the transfer until `ready`. The stall clock starts anew with every
  // call: time the reader spends with the bytes it has is not the server's.
  template <typename Ready>
  void Pump(Ready ready) {
    curl_off_t seen = Received();
    Clock::time_point lastByte = Clock::now();
    const int pollMilliseconds = static_cast<int>(
        std::clamp<std::chrono::milliseconds::rep>(m_stall.count(), 1, kPollMilliseconds));
    Report();
    while (!ready() && !m_done) {
      int running = 0;
      CURLMcode mc = curl_multi_perform(m_multi.get(), &running);
      if (mc != CURLM_OK) Fail(curl_multi_strerror(mc));
      while (CURLMsg* msg = curl_multi_info_read(m_multi.get(), &running)) {
        if (msg->msg == CURLMSG_DONE) {
          m_done = true;
          m_result = msg->data.result;
        }
      }
      if (ready() || m_done) break;
      Report();
      mc = curl_multi_poll(m_multi.get(), nullptr, 0, pollMilliseconds, nullptr);
      if (mc != CURLM_OK) Fail(curl_multi_strerror(mc));
      if (curl_off_t now = Received(); now != seen) {
        seen = now;
        lastByte = Clock::now();
      } else if (Clock::now() - lastByte >= m_stall) {
        Fail(("no data from the server for " +
              std::to_string(std::chrono::duration_cast<std::chrono::seconds>(m_stall).count()) +
              " seconds")
                 .c_str());
      }
    }
  }

  void Report() {
    if (!m_observer) return;
    curl_off_t body = 0;
    curl_off_t total = -1;
    curl_easy_getinfo(m_easy.get(), CURLINFO_SIZE_DOWNLOAD_T, &body);
    curl_easy_getinfo(m_easy.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
    if (!m_observer(body, total)) throw TransportCancelled();
  }

  void ThrowIfFailed() {
    if (m_done && m_result != CURLE_OK) {
      Fail(m_errorText[0] ? m_errorText : curl_easy_strerror(m_result));
    }
  }

  [[noreturn]] void Fail(const char* description) { throw TransportError(description); }

  // The transfer is cleaned up before the stack that ran it.
  std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> m_multi{curl_multi_init(),
                                                                &curl_multi_cleanup};
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> m_easy{curl_easy_init(), &curl_easy_cleanup};
  std::chrono::milliseconds m_stall;
  const CurlTransport::ProgressObserver& m_observer;
  bool m_added = false;
  bool m_done = false;
  bool m_paused = false;
  CURLcode m_result = CURLE_OK;
  char m_errorText[CURL_ERROR_SIZE];
  std::uint8_t* m_buffer = nullptr;  // the reader's, during Read only
  std::size_t m_capacity = 0;
  std::size_t m_got = 0;
  std::size_t m_taken = 0;  // of the piece curl is giving again
};

class CurlConnection : public HttpConnection {
 public:
  explicit CurlConnection(const Settings& settings) : m_settings(settings) {}

  std::unique_ptr<HttpRequest> OpenRequest(const HttpTarget& target) override {
    // curl connects when the request is sent; it reuses nothing across calls.
    std::string url = text::Utf16ToUtf8(target.secure ? u"https://" : u"http://") +
                      text::Utf16ToUtf8(target.host) + ":" + std::to_string(target.port) +
                      text::Utf16ToUtf8(target.object);
    // curl reads the URL as a C string: a NUL would cut it short, and another
    // resource than the one asked for would be fetched.
    if (url.find('\0') != std::string::npos) return nullptr;
    CURLU* parsed = curl_url();
    bool accepted = parsed && curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
    curl_url_cleanup(parsed);
    if (!accepted) return nullptr;
    return std::make_unique<CurlRequest>(m_settings, url, target.secure);
  }

 private:
  const Settings& m_settings;
};

class CurlSession : public HttpSession {
 public:
  explicit CurlSession(Settings settings) : m_settings(std::move(settings)) {}

  std::unique_ptr<HttpConnection> Connect(const HttpTarget&) override {
    return std::make_unique<CurlConnection>(m_settings);
  }

 private:
  Settings m_settings;
};

}  // namespace

CurlTransport::CurlTransport(std::u16string userAgent, std::string trustedCaFile,
                             TransportLimits limits)
    : m_userAgent(text::Utf16ToUtf8(userAgent)),
      m_trustedCaFile(std::move(trustedCaFile)),
      m_limits(limits) {}

std::optional<HttpTarget> CurlTransport::SplitUrl(std::u16string_view url) {
  return SplitHttpUrl(url);
}

std::unique_ptr<HttpSession> CurlTransport::OpenSession() {
  static std::once_flag once;
  static CURLcode initResult = CURLE_OK;
  std::call_once(once, [] { initResult = curl_global_init(CURL_GLOBAL_DEFAULT); });
  if (initResult != CURLE_OK) throw TransportError(curl_easy_strerror(initResult));
  return std::make_unique<CurlSession>(
      Settings{m_userAgent, m_trustedCaFile, m_limits, m_observer});
}

std::unique_ptr<HttpTransport> MakeHttpTransport(std::u16string_view applicationName) {
  return std::make_unique<CurlTransport>(std::u16string(applicationName));
}
