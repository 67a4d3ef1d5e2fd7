/*
 * Converts between UTF-16 and UTF-8 one code point at a time. Both encoders run the same loop and
 * differ only in what an unpaired surrogate becomes. The decoder takes a surrogate's three-byte
 * form like any other sequence, which is what makes the WTF-8 round trip work. Malformed input is
 * no error: it turns into U+FFFD and decoding goes on.
 */
#include "base/text.h"

namespace text {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Above 0xFFFF a pair is needed: 0x1F600 less 0x10000 is 0xF600, whose upper ten bits 0x3D and
// lower ten 0x200 give D83D DE00.
void AppendUtf16(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out += static_cast<char16_t>(cp);
  } else {
    cp -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (cp >> 10));
    out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  }
}

std::string EncodeUtf16(std::u16string_view in, bool keepLoneSurrogates) {
  std::string out;
  out.reserve(in.size() + in.size() / 2);
  for (std::size_t i = 0; i < in.size(); ++i) {
    char16_t c = in[i];
    // A high surrogate at the end of the text, or before anything but a low one, falls to the next
    // branch.
    if (IsHighSurrogate(c) && i + 1 < in.size() && IsLowSurrogate(in[i + 1])) {
      AppendUtf8(out, 0x10000 + ((char32_t(c) - 0xD800) << 10) + (in[i + 1] - 0xDC00));
      ++i;
    } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
      AppendUtf8(out, keepLoneSurrogates ? char32_t(c) : kReplacement);
    } else {
      AppendUtf8(out, c);
    }
  }
  return out;
}

}  // namespace

std::string Utf16ToWtf8(std::u16string_view in) {
  return EncodeUtf16(in, true);
}

std::string Utf16ToUtf8(std::u16string_view in) {
  return EncodeUtf16(in, false);
}

std::u16string Wtf8ToUtf16(std::string_view in) {
  std::u16string out;
  out.reserve(in.size());
  std::size_t i = 0;
  while (i < in.size()) {
    auto lead = static_cast<unsigned char>(in[i]);
    if (lead < 0x80) {
      out += static_cast<char16_t>(lead);
      ++i;
      continue;
    }
    // 0 marks a byte that cannot lead: a continuation byte, C0 or C1 (overlong forms only), or one
    // above F4.
    std::size_t length = lead >= 0xF0 && lead <= 0xF4   ? 4
                         : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xC2 && lead <= 0xDF ? 2
                                                        : 0;
    char32_t cp = length == 4 ? lead & 0x07 : length == 3 ? lead & 0x0F : lead & 0x1F;
    std::size_t n = 1;
    // Afterwards n is the number of bytes that belong together, the lead included; less than
    // length means the sequence was cut short.
    for (; length != 0 && n < length && i + n < in.size(); ++n) {
      auto b = static_cast<unsigned char>(in[i + n]);
      if ((b & 0xC0) != 0x80) break;
      cp = (cp << 6) | (b & 0x3F);
    }
    // Two bytes need no test, as leads from C2 up give at least 0x80.
    bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
    if (length == 0 || n != length || overlong || cp > 0x10FFFF) {
      out += static_cast<char16_t>(kReplacement);
      // The byte that broke the sequence is not skipped but decoded next: E2 82 41 gives one
      // U+FFFD, then "A".
      i += length == 0 ? 1 : n;
      continue;
    }
    AppendUtf16(out, cp);
    i += length;
  }
  return out;
}

std::u16string AsciiToUtf16(std::string_view in) {
  return {in.begin(), in.end()};
}

std::string PercentEncode(std::string_view bytes, std::string_view keep) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Unsigned, so that c >> 4 stays within 0 to 15 as an index: byte E9 becomes "%E9".
  for (unsigned char c : bytes) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_' || c == '.' || c == '~' ||
                       keep.find(static_cast<char>(c)) != std::string_view::npos;
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace text
