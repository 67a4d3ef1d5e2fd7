/*
 * Checks that text keeps its code units on the way to wchar_t strings and back, first by itself
 * and then through Windows calls that read and write such strings.
 */
#include "base/win32/wide_text.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "base/text.h"

namespace {

const std::u16string kCases[] = {
    u"",
    u"E:\\index.swf",
    u"未找到《Calvenor》",
    u"\U0001F600 pair",
    std::u16string{u'a', char16_t(0xDBFF), u'b', char16_t(0), char16_t(0xDC00)},
};

TEST(WideText, KeepsEveryCodeUnit) {
  for (const auto& s : kCases) {
    const std::wstring wide = text::ToWide(s);
    // Stops here on a wrong size, since the loop below indexes wide by the length of s.
    ASSERT_EQ(wide.size(), s.size());
    for (std::size_t i = 0; i < s.size(); ++i) EXPECT_EQ(static_cast<char16_t>(wide[i]), s[i]);
    EXPECT_EQ(text::FromWide(wide), s);
  }
}

TEST(WideText, IsWhatTheWindowsApiReadsAndWrites) {
  const std::u16string value = u"未找到《Calvenor》 \U0001F600";
  const std::wstring wide = text::ToWide(value);
  // The system reads the same characters from it as the core does.
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr,
                                    0, nullptr, nullptr);
  // The first call, given no buffer, only returned the number of bytes needed. The length was
  // passed explicitly, so no terminator is counted in n.
  std::string utf8(n, '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), n,
                      nullptr, nullptr);
  EXPECT_EQ(utf8, text::Utf16ToUtf8(value));

  ASSERT_TRUE(SetEnvironmentVariableW(L"TOBRIN_WIDE_TEXT", wide.c_str()));
  wchar_t back[64];
  // On success the length leaves out the terminator. The value has 16 code units, so it fits the
  // 64 with room to spare.
  const DWORD length = GetEnvironmentVariableW(L"TOBRIN_WIDE_TEXT", back, 64);
  EXPECT_EQ(text::FromWide(std::wstring_view(back, length)), value);
}

}  // namespace
