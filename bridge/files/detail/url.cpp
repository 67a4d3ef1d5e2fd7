/*
 * Breaks an http or https address into the parts a request needs, and offers two smaller helpers
 * for URL text. SplitHttpUrl works from left to right and gives nothing at the first part it
 * cannot accept. The path is percent-encoded and then has its dot segments resolved, while
 * everything from the first ? or # is copied as written. EncodeBlanksAndControls shares the
 * encoder but picks fewer characters.
 */
#include "bridge/files/detail/url.h"

#include <string>
#include <vector>

#include "base/text.h"

namespace {

constexpr std::uint16_t kHttpPort = 80;
constexpr std::uint16_t kHttpsPort = 443;

bool IsAsciiAlpha(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool IsAsciiDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

char16_t AsciiLower(char16_t c) {
  return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// Characters a browser will not send as they stand.
bool MustEncode(char16_t c) {
  // The percent sign is not in the set, so escapes already in the address are not encoded twice.
  if (c <= 0x20 || c >= 0x7f) return true;
  return std::u16string_view(u"\"<>\\^`{|}").find(c) != std::u16string_view::npos;
}

// Colon and square brackets pass, as IPv6 literals need them, and so do characters above 0x7f.
bool IsBadHostChar(char16_t c) {
  return c <= 0x20 || c == 0x7f ||
         std::u16string_view(u"\"<>\\^`{|}/?#").find(c) != std::u16string_view::npos;
}

bool IsBlankOrControl(char16_t c) {
  return c <= 0x20 || c == 0x7f;
}

// Replaces the characters the given test picks with the %XX form of their UTF-8 bytes: a blank
// becomes %20, é becomes %C3%A9.
std::u16string PercentEncode(std::u16string_view path, bool (*mustEncode)(char16_t)) {
  std::u16string out;
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (std::size_t i = 0; i < path.size();) {
    if (!mustEncode(path[i])) {
      out += path[i++];
      continue;
    }
    // A whole run at once, so that surrogate pairs become one UTF-8 sequence.
    std::size_t end = i;
    while (end < path.size() && mustEncode(path[end])) ++end;
    for (unsigned char byte : text::Utf16ToUtf8(path.substr(i, end - i))) {
      out += u'%';
      out += static_cast<char16_t>(kHex[byte >> 4]);
      out += static_cast<char16_t>(kHex[byte & 0xF]);
    }
    i = end;
  }
  return out;
}

// The dot segments "." and ".." are resolved the way a browser resolves them.
std::u16string RemoveDotSegments(std::u16string_view path) {
  std::vector<std::u16string_view> kept;
  std::size_t start = 1;  // path begins with '/'
  bool endsInDirectory = false;
  while (start <= path.size()) {
    std::size_t slash = path.find(u'/', start);
    std::size_t end = slash == std::u16string_view::npos ? path.size() : slash;
    std::u16string_view segment = path.substr(start, end - start);
    endsInDirectory = false;
    if (segment == u".") {
      endsInDirectory = true;
    } else if (segment == u"..") {
      // With nothing left to drop, ".." is ignored, so a path cannot climb above the root.
      if (!kept.empty()) kept.pop_back();
      endsInDirectory = true;
    } else {
      kept.push_back(segment);
    }
    start = end + 1;
  }
  std::u16string out;
  for (std::u16string_view segment : kept) {
    out += u'/';
    out += segment;
  }
  // A path ending in a dot segment names a directory: /a/b/.. becomes /a/, not /a.
  if (endsInDirectory || out.empty()) out += u'/';
  return out;
}

std::optional<std::uint16_t> ParsePort(std::u16string_view digits) {
  // Five digits at most keep the sum far from overflow; the range check below then refuses 0 and
  // 65536.
  if (digits.empty() || digits.size() > 5) return std::nullopt;
  std::uint32_t value = 0;
  for (char16_t c : digits) {
    if (!IsAsciiDigit(c)) return std::nullopt;
    value = value * 10 + (c - u'0');
  }
  if (value == 0 || value > 65535) return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

}  // namespace

std::optional<HttpTarget> SplitHttpUrl(std::u16string_view url) {
  HttpTarget target;
  std::size_t colon = url.find(u':');
  if (colon == std::u16string_view::npos || colon == 0 || !IsAsciiAlpha(url[0])) {
    return std::nullopt;
  }
  std::u16string scheme;
  for (char16_t c : url.substr(0, colon)) scheme += AsciiLower(c);
  if (scheme == u"http") {
    target.port = kHttpPort;
  } else if (scheme == u"https") {
    target.port = kHttpsPort;
    target.secure = true;
  } else {
    return std::nullopt;
  }
  target.scheme = std::u16string(url.substr(0, colon));
  if (url.substr(colon + 1, 2) != u"//") return std::nullopt;

  std::size_t authorityStart = colon + 3;
  std::size_t authorityEnd = url.find_first_of(u"/?#", authorityStart);
  if (authorityEnd == std::u16string_view::npos) authorityEnd = url.size();
  std::u16string_view authority = url.substr(authorityStart, authorityEnd - authorityStart);
  // User name and password are never sent.
  if (std::size_t at = authority.rfind(u'@'); at != std::u16string_view::npos) {
    // This has to come before the search for a port: in user:pw@host the last colon belongs to the
    // password.
    authority.remove_prefix(at + 1);
  }
  std::size_t portColon = authority.rfind(u':');
  // In [::1] the last colon has a ] after it and is part of the address; in [::1]:8080 it starts
  // the port.
  if (portColon != std::u16string_view::npos &&
      authority.find(u']', portColon) == std::u16string_view::npos) {
    auto port = ParsePort(authority.substr(portColon + 1));
    // A bare colon, as in host:/, keeps the scheme's default port; other text that is no valid
    // port refuses the address.
    if (!port && portColon + 1 != authority.size()) return std::nullopt;
    if (port) target.port = *port;
    authority = authority.substr(0, portColon);
  }
  if (authority.empty()) return std::nullopt;
  for (char16_t c : authority) {
    if (IsBadHostChar(c)) return std::nullopt;
  }
  target.host = std::u16string(authority);

  std::u16string_view rest = url.substr(authorityEnd);
  std::size_t tailStart = rest.find_first_of(u"?#");
  if (tailStart == std::u16string_view::npos) tailStart = rest.size();
  std::u16string path = PercentEncode(rest.substr(0, tailStart), MustEncode);
  // What follows the authority is empty or starts with /, ? or #, so a path that is not empty
  // begins with the slash RemoveDotSegments counts on.
  target.object = RemoveDotSegments(path.empty() ? u"/" : path);
  target.object += rest.substr(tailStart);
  return target;
}

std::u16string EncodeBlanksAndControls(std::u16string_view object) {
  return PercentEncode(object, IsBlankOrControl);
}

bool HasUrlScheme(std::u16string_view text) {
  std::size_t n = 0;
  while (n < text.size()) {
    char16_t c = text[n];
    bool inScheme = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                    (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.';
    if (!inScheme) break;
    ++n;
  }
  // At least two characters are required, so the drive letter in d:/qavo.rar is not taken for a
  // scheme.
  return n >= 2 && n < text.size() && text[n] == u':';
}
