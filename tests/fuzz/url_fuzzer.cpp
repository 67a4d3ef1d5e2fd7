// A download's URL as a movie may write it: any bytes, read as UTF-16 code
// units, are canonicalised and split, then handed to the Linux HTTP client.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "bridge/files/detail/url.h"
#include "bridge/files/http_transport.h"

namespace {

bool IsRawInRequestLine(char16_t c) {
  return c <= 0x20 || c == 0x7f;
}

bool HasRaw(std::u16string_view text) {
  for (char16_t c : text) {
    if (IsRawInRequestLine(c)) return true;
  }
  return false;
}

HttpSession& Session() {
  static std::unique_ptr<HttpTransport> transport = MakeHttpTransport(u"tobrin-fuzz");
  static std::unique_ptr<HttpSession> session = transport->OpenSession();
  return *session;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::u16string url(size / 2, u'\0');
  std::memcpy(url.data(), data, url.size() * 2);
  auto target = SplitHttpUrl(url);
  if (!target) return 0;

  if (target->port == 0 || target->host.empty() || HasRaw(target->host)) __builtin_trap();
  if (target->object.empty() || target->object[0] != u'/') __builtin_trap();
  // The path is fully encoded; only what follows '?' or '#' is as written.
  std::u16string_view path = target->object;
  path = path.substr(0, path.find_first_of(u"?#"));
  for (char16_t c : path) {
    if (IsRawInRequestLine(c) || c >= 0x80) __builtin_trap();
  }

  // The client rebuilds the URL from these parts: they must split the same.
  std::u16string rebuilt = (target->secure ? u"https://" : u"http://") + target->host + u":";
  for (char digit : std::to_string(target->port)) rebuilt += static_cast<char16_t>(digit);
  rebuilt += target->object;
  auto again = SplitHttpUrl(rebuilt);
  if (!again || again->host != target->host || again->port != target->port ||
      again->object != target->object || again->secure != target->secure) {
    __builtin_trap();
  }

  // As the download does, blanks and control characters of the query are
  // encoded; whatever the client then agrees to send carries nothing raw.
  target->object = EncodeBlanksAndControls(target->object);
  auto connection = Session().Connect(*target);
  if (connection && connection->OpenRequest(*target) && HasRaw(target->object)) __builtin_trap();
  return 0;
}
