/*
 * Checks both ends of a call's text form: reading the call name out of a request, and wrapping a
 * text as a string reply. The name comes from the first invoke element at the top level. An invoke
 * without a name attribute gives an empty name, and a text without such an element gives "0", so
 * callers can tell the two apart. Most examples sit in a table that runs as a parameterized test;
 * long, deeply nested and NUL-holding requests are built in code.
 */
#include "bridge/call_request.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
  const char* what;
  std::u16string request;
  std::u16string callName;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of NameCase. A
// failing case is then shown by its description.
void PrintTo(const NameCase& c, std::ostream* os) {
  *os << c.what;
}

class ParseCallNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(ParseCallNameTest, GivesCallName) {
  EXPECT_EQ(ParseCallName(GetParam().request), GetParam().callName) << GetParam().what;
}

// A reference that cannot be decoded stays in the name letter for letter, while one above U+FFFF
// takes two code units: &#x1F600; becomes D83D DE00. Stray end tags do not change the depth, so an
// invoke after them still counts as top level.
const NameCase kNameCases[] = {
    {"a request as the runtime sends it",
     u"<invoke name=\"getRunPath\" returntype=\"xml\"><arguments><string>x</string></arguments>"
     u"</invoke>",
     u"getRunPath"},
    {"a decimal character reference", u"<invoke name=\"&#103;etRunPath\"/>", u"getRunPath"},
    {"a hexadecimal character reference", u"<invoke name=\"&#x67;etRunPath\"/>", u"getRunPath"},
    {"the predefined entities", u"<invoke name=\"&lt;&gt;&amp;&quot;&apos;\"/>", u"<>&\"'"},
    {"a reference above U+FFFF becomes a surrogate pair", u"<invoke name=\"&#x1F600;\"/>",
     u"\U0001F600"},
    {"an unknown entity stays as written", u"<invoke name=\"a&nbsp;b&foo;\"/>", u"a&nbsp;b&foo;"},
    {"a reference to 0 stays as written", u"<invoke name=\"a&#0;b&#x00;c\"/>", u"a&#0;b&#x00;c"},
    {"a reference to 2^32 (0 after wrapping) stays as written",
     u"<invoke name=\"a&#4294967296;\"/>", u"a&#4294967296;"},
    {"a reference beyond Unicode stays as written", u"<invoke name=\"&#x110000;\"/>",
     u"&#x110000;"},
    {"blanks, tabs, CR and LF stay as written", u"<invoke name=\" a\tb\r\nc \"/>", u" a\tb\r\nc "},
    {"an unpaired surrogate is kept",
     std::u16string(u"<invoke name=\"a") + char16_t(0xD800) + u"b" + char16_t(0xDC00) + u"\"/>",
     std::u16string(u"a") + char16_t(0xD800) + u"b" + char16_t(0xDC00)},
    {"Chinese text", u"<invoke name=\"setGlobal:单元-三\"/>", u"setGlobal:单元-三"},
    {"single quotes", u"<invoke name='skipSWF'/>", u"skipSWF"},
    {"the empty text", u"", u"0"},
    {"plain text that spells a command", u"getRunPath", u"0"},
    {"plain text fullScreenShow", u"fullScreenShow", u"0"},
    {"invoke nested in another root", u"<call><invoke name=\"skipSWF\"/></call>", u"0"},
    {"invoke with a capital letter", u"<Invoke name=\"skipSWF\"/>", u"0"},
    {"invoke with a namespace prefix", u"<x:invoke name=\"skipSWF\"/>", u"0"},
    {"a longer element name", u"<invoker name=\"skipSWF\"/>", u"0"},
    {"no attribute name", u"<invoke returntype=\"xml\"/>", u""},
    {"an attribute Name with a capital", u"<invoke Name=\"skipSWF\"/>", u""},
    {"name carried twice", u"<invoke name=\"first\" name=\"second\"/>", u"first"},
    {"two top-level invoke elements", u"<invoke name=\"first\"/><invoke name=\"second\"/>",
     u"first"},
    {"declaration, comment, PI and doctype before the root",
     u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><!-- c --><?pi x?><!DOCTYPE invoke>"
     u"<invoke name=\"normalShow\"/>",
     u"normalShow"},
    {"a missing end tag", u"<invoke name=\"flashClose\"><arguments>", u"flashClose"},
    {"an end tag that closes nothing", u"</foo><invoke name=\"a\"/>", u"a"},
    {"several stray end tags", u"</a></b> </c><invoke name=\"b\"/>", u"b"},
    {"a stray end tag inside another element keeps invoke nested",
     u"<a></b><invoke name=\"c\"/></a>", u"0"},
    {"another element before invoke", u"<a/><invoke name=\"d\"/>", u"d"},
    {"garbage", u"<<<>>>&&&", u"0"},
};

INSTANTIATE_TEST_SUITE_P(Examples, ParseCallNameTest, testing::ValuesIn(kNameCases));

TEST(ParseCallName, LongNameComesBackWhole) {
  // 1,048,576 code units, enough to show a fixed buffer or a length limit.
  std::u16string name(1 << 20, u'x');
  EXPECT_EQ(ParseCallName(u"<invoke name=\"" + name + u"\"/>"), name);
}

TEST(ParseCallName, DeepNestingNeitherCrashesNorFindsNestedInvoke) {
  std::u16string request;
  // None of these elements is closed, so the invoke behind them lies 100,000 levels deep. A parser
  // that recursed once for each level could run out of stack here.
  for (int i = 0; i < 100000; ++i) request += u"<a>";
  request += u"<invoke name=\"skipSWF\"/>";
  EXPECT_EQ(ParseCallName(request), u"0");
  // Here an invoke opens at the top level, so its name is the answer whatever is nested inside it.
  EXPECT_EQ(ParseCallName(u"<invoke name=\"x\">" + request), u"x");
}

TEST(ParseCallName, NulCodeUnitEndsTheText) {
  std::u16string request = u"<invoke name=\"a";
  // The NUL is appended by itself, because a literal holding one would be cut there when turned
  // into a string.
  request += u'\0';
  request += u"b\"/>";
  // The request is a zero-terminated text: nothing after a NUL is part of it.
  EXPECT_EQ(ParseCallName(request), u"a");
  // A NUL in front leaves an empty text, which has no invoke and so gives "0".
  EXPECT_EQ(ParseCallName(std::u16string(1, u'\0') + u"<invoke name=\"a\"/>"), u"0");
}

struct ReplyCase {
  std::u16string text;
  std::u16string reply;
};

TEST(MakeStringReply, WrapsTextAndEscapesMarkup) {
  const ReplyCase cases[] = {
      {u"3", u"<string>3</string>"},
      {u"", u"<string></string>"},
      {u"C:\\Book", u"<string>C:\\Book</string>"},
      {u"C:\\Tom & Jerry", u"<string>C:\\Tom &amp; Jerry</string>"},
      {u"a<b>c", u"<string>a&lt;b&gt;c</string>"},
      {u"'\"  \t", u"<string>'\"  \t</string>"},
  };
  for (const auto& c : cases) EXPECT_EQ(MakeStringReply(c.text), c.reply);
  // The tags alone take 8 + 9 = 17 code units, and the text adds its own length: 17 + 1 = 18, and
  // 17 + 7 = 24. No terminator is counted.
  EXPECT_EQ(MakeStringReply(u"3").size(), 18u);
  EXPECT_EQ(MakeStringReply(u"").size(), 17u);
  EXPECT_EQ(MakeStringReply(u"C:\\Book").size(), 24u);
}

}  // namespace
