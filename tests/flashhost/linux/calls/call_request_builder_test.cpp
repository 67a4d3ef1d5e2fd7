/*
 * Checks the XML written for a call: the function's name in an attribute, then the arguments as
 * nested elements. `Leaf` and `Nested` build the values, and `Arguments` strips the fixed wrapping
 * so that a table needs to state just the inner XML. The name is also read back with
 * `ParseCallName`, which ties the writer to the bridge's reader.
 */
#include "flashhost/linux/calls/detail/call_request_builder.h"

#include <gtest/gtest.h>

#include "bridge/call_request.h"

using flashhost::BuildCallRequest;
using flashhost::CallValue;
using Kind = CallValue::Kind;

namespace {

// For kinds without content of their own, such as `kNull` and `kTrue`, the text stays empty. A
// number is passed as text already formatted, so "-2.5e-7" appears in the XML unchanged.
CallValue Leaf(Kind kind, std::u16string text = {}) {
  CallValue value;
  value.kind = kind;
  value.text = std::move(text);
  return value;
}

// Arrays and objects share this shape: an array's properties carry their index as the name, "0",
// "1" and so on.
CallValue Nested(Kind kind, std::vector<std::pair<std::u16string, CallValue>> properties) {
  CallValue value;
  value.kind = kind;
  value.properties = std::move(properties);
  return value;
}

// Checks that the request begins and ends with the wrapping for a function named "f" and returns
// what lies between.
std::u16string Arguments(std::vector<CallValue> values) {
  std::u16string request = BuildCallRequest(u"f", values);
  const std::u16string head = u"<invoke name=\"f\" returntype=\"xml\"><arguments>";
  const std::u16string tail = u"</arguments></invoke>";
  EXPECT_EQ(request.substr(0, head.size()), head);
  EXPECT_EQ(request.substr(request.size() - tail.size()), tail);
  return request.substr(head.size(), request.size() - head.size() - tail.size());
}

TEST(CallRequestBuilderTest, WritesTheRuntimesRequest) {
  EXPECT_EQ(BuildCallRequest(u"getRunPath", {}),
            u"<invoke name=\"getRunPath\" returntype=\"xml\"><arguments></arguments></invoke>");
  EXPECT_EQ(BuildCallRequest(u"a&b<c>\"d'", {}),
            u"<invoke name=\"a&amp;b&lt;c&gt;&quot;d&apos;\" returntype=\"xml\">"
            u"<arguments></arguments></invoke>");
}

// Markup characters are escaped in string content and in property names alike. An empty array or
// object is still written with an opening and a closing tag, unlike the self-closed `<null/>`.
TEST(CallRequestBuilderTest, WritesEveryKindOfValue) {
  struct Case {
    CallValue value;
    std::u16string xml;
  };
  const Case cases[] = {
      {Leaf(Kind::kNull), u"<null/>"},
      {Leaf(Kind::kUndefined), u"<undefined/>"},
      {Leaf(Kind::kTrue), u"<true/>"},
      {Leaf(Kind::kFalse), u"<false/>"},
      {Leaf(Kind::kNumber, u"-2.5e-7"), u"<number>-2.5e-7</number>"},
      {Leaf(Kind::kString, u"<课件 & \"x\">"),
       u"<string>&lt;课件 &amp; &quot;x&quot;&gt;</string>"},
      {Nested(Kind::kArray, {}), u"<array></array>"},
      {Nested(Kind::kArray, {{u"0", Leaf(Kind::kString, u"a")}, {u"1", Nested(Kind::kObject, {})}}),
       u"<array><property id=\"0\"><string>a</string></property>"
       u"<property id=\"1\"><object></object></property></array>"},
      {Nested(Kind::kObject, {{u"k&\"", Leaf(Kind::kTrue)}}),
       u"<object><property id=\"k&amp;&quot;\"><true/></property></object>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Arguments({c.value}), c.xml);
  }
  // Several arguments follow one another directly, in order and with nothing between them.
  EXPECT_EQ(Arguments({Leaf(Kind::kTrue), Leaf(Kind::kNull)}), u"<true/><null/>");
}

// What the bridge reads back is the name the movie called, however odd.
TEST(CallRequestBuilderTest, NameReadsBackUnchanged) {
  // "&#0;&amp;&#x41;" must come back as those very characters and not be decoded into others. The
  // lone surrogates are not valid UTF-16 and still have to survive, and the last name is 1,048,576
  // characters long.
  const std::u16string names[] = {
      u"setGlobal:unit-3",           u"getSWFIndexFromName:start",
      u"遇到不适当的参数。",         u"&#0;&amp;&#x41;",
      u"line\r\nbreak\ttab",         u"lone \xD800 surrogate \xDC00",
      std::u16string(1 << 20, u'x'),
  };
  for (const auto& name : names) {
    // The argument holds a closing tag as text, so the name must be read correctly even when the
    // content looks like the end of the request.
    EXPECT_EQ(ParseCallName(BuildCallRequest(name, {Leaf(Kind::kString, u"</invoke>")})), name);
  }
}

TEST(CallRequestBuilderTest, KeepsANulForTheReaderToCutAt) {
  // The length, 10, is given so that the NUL and the "b" after it belong to the name; `find` then
  // compares them too.
  std::u16string name(u"cTrace:a\0b", 10);
  std::u16string request = BuildCallRequest(name, {});
  EXPECT_NE(request.find(name), std::u16string::npos);
}

}  // namespace
