// Conversions between the UTF-16 text of the core and byte encodings.
#pragma once

#include <string>
#include <string_view>

namespace text {

// UTF-16 to WTF-8: UTF-8 that also encodes unpaired surrogates, so that any
// sequence of code units survives a round trip through Wtf8ToUtf16.
std::string Utf16ToWtf8(std::u16string_view in);
// Inverse of Utf16ToWtf8. Bytes that form no sequence become U+FFFD each.
std::u16string Wtf8ToUtf16(std::string_view in);

// UTF-16 to well-formed UTF-8 for the outside world; unpaired surrogates
// become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view in);
// UTF-8 to UTF-16; bytes that form no sequence become U+FFFD each.
inline std::u16string Utf8ToUtf16(std::string_view in) {
  return Wtf8ToUtf16(in);
}

// ASCII text to UTF-16, for literals and numbers built with the C library.
std::u16string AsciiToUtf16(std::string_view in);

// `bytes` with every byte but ASCII letters, digits, "-._~" and those of
// `keep` percent-encoded, as an address's part carries them.
std::string PercentEncode(std::string_view bytes, std::string_view keep = {});

// Whether `text` begins with `prefix`, or ends with `suffix`.
inline bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}
inline bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace text
