/*
 * Compares the quoted form of an argument with the text expected on a Windows command line, one
 * table row per test.
 */
#include "bridge/files/windows_command_line.h"

#include <gtest/gtest.h>

#include "base/text.h"

namespace {

struct QuoteCase {
  std::u16string argument;
  std::u16string quoted;
};

void PrintTo(const QuoteCase& c, std::ostream* os) {
  *os << text::Utf16ToUtf8(c.argument);
}

class QuoteWindowsArgumentTest : public testing::TestWithParam<QuoteCase> {};

TEST_P(QuoteWindowsArgumentTest, ReadsBackAsOneArgument) {
  EXPECT_EQ(QuoteWindowsArgument(GetParam().argument), GetParam().quoted);
}

// Backslashes are doubled only in front of a quote, the closing one included. So `a\"b` gets three
// backslashes before its inner quote, two for the backslash and one for the quote, while `a\b\\c`
// keeps its own unchanged.
const QuoteCase kQuoteCases[] = {
    {u"C:\\My Books", u"\"C:\\My Books\""},
    {u"", u"\"\""},
    // Backslashes before the closing quote are doubled.
    {u"C:\\My Books\\", u"\"C:\\My Books\\\\\""},
    {u"\\\\server\\share\\\\", u"\"\\\\server\\share\\\\\\\\\""},
    // A quote is escaped, and so is every backslash before it.
    {u"a\"b", u"\"a\\\"b\""},
    {u"a\\\"b", u"\"a\\\\\\\"b\""},
    {u"a\\b\\\\c", u"\"a\\b\\\\c\""},
    {u"tab\tand space", u"\"tab\tand space\""},
};

INSTANTIATE_TEST_SUITE_P(Arguments, QuoteWindowsArgumentTest, testing::ValuesIn(kQuoteCases));

}  // namespace
