// The core's UTF-16 text as the Windows API's wide strings, and back. On
// Windows wchar_t is 16 bits wide and holds UTF-16: the code units are the
// same, copied as they are, unpaired surrogates and NULs included.
#pragma once

#include <string>
#include <string_view>

namespace text {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "wide strings hold UTF-16 code units");

// The text as a wide string, for the Windows API.
inline std::wstring ToWide(std::u16string_view in) {
  return std::wstring(in.begin(), in.end());
}
// A wide string from the Windows API as the core's text.
inline std::u16string FromWide(std::wstring_view in) {
  return std::u16string(in.begin(), in.end());
}

}  // namespace text
