/*
 * Holds URL splitting, request-line encoding and scheme detection to tables of input and expected
 * result. `SplitHttpUrl` runs as a parameterised suite, so a failing row is reported by its own
 * URL, which `PrintTo` turns into UTF-8. The other two functions loop over a local table inside
 * one test. No state is shared between the cases, so rows can be added in any order.
 */
#include "bridge/files/detail/url.h"

#include <gtest/gtest.h>

#include "base/text.h"

namespace {

// One row of the split table. Where `splits` is false the remaining fields are placeholders and
// are not compared.
struct UrlCase {
  std::u16string url;
  bool splits;
  std::u16string host;
  int port;
  std::u16string object;
  bool secure;
};

void PrintTo(const UrlCase& c, std::ostream* os) {
  *os << text::Utf16ToUtf8(c.url);
}

class SplitHttpUrlTest : public testing::TestWithParam<UrlCase> {};

// The `ASSERT` has to come before the field checks, since it ends the test when the optional is
// empty although a split was expected. Rows that must not split return right after it.
TEST_P(SplitHttpUrlTest, CanonicalisesAndSplits) {
  const UrlCase& c = GetParam();
  auto target = SplitHttpUrl(c.url);
  ASSERT_EQ(target.has_value(), c.splits);
  if (!c.splits) return;
  EXPECT_EQ(target->host, c.host);
  EXPECT_EQ(target->port, c.port);
  EXPECT_EQ(target->object, c.object);
  EXPECT_EQ(target->secure, c.secure);
}

const UrlCase kUrlCases[] = {
    {u"http://example.com/a.rar", true, u"example.com", 80, u"/a.rar", false},
    {u"HTTP://example.com", true, u"example.com", 80, u"/", false},
    {u"https://example.com/a.rar", true, u"example.com", 443, u"/a.rar", true},
    {u"http://127.0.0.1:8080/x?y=1", true, u"127.0.0.1", 8080, u"/x?y=1", false},
    {u"https://h:444", true, u"h", 444, u"/", true},
    {u"http://h:/x", true, u"h", 80, u"/x", false},
    {u"http://user:pw@h/x", true, u"h", 80, u"/x", false},
    {u"http://[::1]:81/x", true, u"[::1]", 81, u"/x", false},
    {u"http://[::1]/x", true, u"[::1]", 80, u"/x", false},
    // Blanks and other unsafe characters of the path are encoded, as UTF-8.
    {u"http://h/my books/a\"b<c>.rar", true, u"h", 80, u"/my%20books/a%22b%3Cc%3E.rar", false},
    {u"http://h/\u4e66/\U0001F600", true, u"h", 80, u"/%E4%B9%A6/%F0%9F%98%80", false},
    {u"http://h/a%20b", true, u"h", 80, u"/a%20b", false},
    // Dot segments are resolved; never above the root.
    {u"http://h/a/./b/../c", true, u"h", 80, u"/a/c", false},
    {u"http://h/a/..", true, u"h", 80, u"/", false},
    {u"http://h/../../x", true, u"h", 80, u"/x", false},
    {u"http://h/a/.", true, u"h", 80, u"/a/", false},
    // What follows '?' or '#' is left alone.
    {u"http://h/a b?q=/../x y#f g", true, u"h", 80, u"/a%20b?q=/../x y#f g", false},
    {u"http://h?q", true, u"h", 80, u"/?q", false},
    // Texts that cannot be split.
    {u"www.example.com/a.rar", false, u"", 0, u"", false},
    {u"example.com:80/a.rar", false, u"", 0, u"", false},
    {u"ftp://h/a", false, u"", 0, u"", false},
    {u"http:/h/a", false, u"", 0, u"", false},
    {u"http:///a", false, u"", 0, u"", false},
    {u"http://h:0/", false, u"", 0, u"", false},
    {u"http://h:65536/", false, u"", 0, u"", false},
    {u"http://h:8o/", false, u"", 0, u"", false},
    {u"http://h x/", false, u"", 0, u"", false},
    {u" http://h/", false, u"", 0, u"", false},
};

INSTANTIATE_TEST_SUITE_P(Urls, SplitHttpUrlTest, testing::ValuesIn(kUrlCases));

// Unlike the split, this also encodes blanks after '?' and '#', and turns CR LF into %0D%0A so
// that a URL cannot add a header line. Quotes, '<' and non-ASCII text pass unchanged. The third
// input gives its length, 4, because a plain literal would end at the NUL.
TEST(EncodeBlanksAndControls, LeavesOnlyWhatCannotBreakTheRequestLine) {
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"/a?q=x y#f g", u"/a?q=x%20y#f%20g"},
      {u"/a?q=1\r\nX-Movie: 1", u"/a?q=1%0D%0AX-Movie:%201"},
      {std::u16string(u"/\0\x1f\x7f", 4), u"/%00%1F%7F"},
      {u"/a%20b?q=\"<\u4e66\U0001F600", u"/a%20b?q=\"<\u4e66\U0001F600"},
  };
  for (const auto& [object, sent] : cases) EXPECT_EQ(EncodeBlanksAndControls(object), sent);
}

// A single letter before the colon counts as a drive, and a blank or a slash before it rules a
// scheme out, as does having nothing before it.
TEST(HasUrlScheme, TellsUrlsFromPaths) {
  const std::pair<std::u16string, bool> cases[] = {
      {u"https://example.com/", true},
      {u"file:///etc", true},
      {u"javascript:alert(1)", true},
      {u"mailto:a@b", true},
      {u"HTTP://h", true},
      {u"x-scheme+1.0:y", true},
      {u"C:\\My Books", false},  // a drive
      {u"d:/qavo.rar", false},
      {u"/home/me/a:b", false},
      {u"./https://x", false},
      {u"unit 1:notes", false},
      {u"", false},
      {u":x", false},
      {u"https", false},
  };
  for (const auto& [text, isUrl] : cases) {
    EXPECT_EQ(HasUrlScheme(text), isUrl) << text::Utf16ToUtf8(text);
  }
}

}  // namespace
