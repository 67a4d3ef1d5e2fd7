/*
 * Checks the conversions between UTF-16 and bytes. The WTF-8 pair must lose nothing, lone
 * surrogates included, while the UTF-8 functions put U+FFFD where the input is malformed.
 */
#include "base/text.h"

#include <gtest/gtest.h>

namespace {

TEST(Text, Wtf8RoundTripsEveryCodeUnitSequence) {
  const std::u16string cases[] = {
      u"",
      u"plain ASCII",
      u"未找到《Calvenor》",
      u"\U0001F600 pair",
      std::u16string{char16_t(0xD800)},
      std::u16string{char16_t(0xDC00), char16_t(0xD800)},
      std::u16string{u'a', char16_t(0xDBFF), u'b', char16_t(0)},
  };
  for (const auto& s : cases) EXPECT_EQ(text::Wtf8ToUtf16(text::Utf16ToWtf8(s)), s);
}

TEST(Text, Utf8ForTheOutsideReplacesLoneSurrogates) {
  EXPECT_EQ(text::Utf16ToUtf8(u"é\U0001F600"), "\xC3\xA9\xF0\x9F\x98\x80");
  EXPECT_EQ(text::Utf16ToUtf8(std::u16string{u'a', char16_t(0xD800)}), "a\xEF\xBF\xBD");
}

TEST(Text, MalformedBytesBecomeReplacementCharacters) {
  // The literal is in two pieces because \xFFb would be read as one hexadecimal escape.
  EXPECT_EQ(text::Utf8ToUtf16("a\xFF"
                              "b"),
            u"a\uFFFDb");
  // C3 announces a second byte that never comes.
  EXPECT_EQ(text::Utf8ToUtf16("\xC3"), u"\uFFFD");
  EXPECT_EQ(text::Utf8ToUtf16("\xE0\x80\x80"), u"\uFFFD");      // overlong
  EXPECT_EQ(text::Utf8ToUtf16("\xF4\x90\x80\x80"), u"\uFFFD");  // beyond U+10FFFF
}

}  // namespace
