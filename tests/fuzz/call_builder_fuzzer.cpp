// A movie's call as the web page hands it to the Linux host: any name and
// arguments become a request that reads back as the same name and as many
// arguments.
//
// The input is UTF-16 code units: the name, then U+FFFF, then arguments
// written as a tag followed by its content:
//   n u t f             null, undefined, true, false
//   # text U+FFFF        a number's text
//   s text U+FFFF        a string
//   [ values ]          an array
//   { id U+FFFF value ... }  an object
// Any other code unit is a one-character string.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "bridge/call_request.h"
#include "flashhost/linux/calls/detail/call_request_builder.h"

namespace {

using flashhost::CallValue;
constexpr char16_t kEnd = 0xFFFF;

struct Reader {
  std::u16string_view in;
  std::size_t at = 0;

  bool Done() const { return at >= in.size(); }
  char16_t Next() { return in[at++]; }
  std::u16string Text() {
    std::size_t end = in.find(kEnd, at);
    if (end == std::u16string_view::npos) end = in.size();
    std::u16string text(in.substr(at, end - at));
    at = end < in.size() ? end + 1 : end;
    return text;
  }

  CallValue Value(int depth) {
    CallValue value;
    char16_t tag = Next();
    switch (tag) {
      case u'n': break;
      case u'u': value.kind = CallValue::Kind::kUndefined; break;
      case u't': value.kind = CallValue::Kind::kTrue; break;
      case u'f': value.kind = CallValue::Kind::kFalse; break;
      case u'#':
        value.kind = CallValue::Kind::kNumber;
        value.text = Text();
        break;
      case u's':
        value.kind = CallValue::Kind::kString;
        value.text = Text();
        break;
      case u'[':
      case u'{': {
        bool array = tag == u'[';
        if (depth >= flashhost::kMaxCallValueDepth) break;
        value.kind = array ? CallValue::Kind::kArray : CallValue::Kind::kObject;
        char16_t close = array ? u']' : u'}';
        while (!Done() && in[at] != close) {
          std::u16string id =
              array ? text::AsciiToUtf16(std::to_string(value.properties.size())) : Text();
          if (Done()) break;
          value.properties.emplace_back(std::move(id), Value(depth + 1));
        }
        if (!Done()) ++at;
        break;
      }
      default: value.kind = CallValue::Kind::kString; value.text = std::u16string(1, tag);
    }
    return value;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::u16string input(size / 2, u'\0');
  std::memcpy(input.data(), data, input.size() * 2);
  Reader reader{input};
  std::u16string name = reader.Text();
  std::vector<CallValue> arguments;
  while (!reader.Done()) arguments.push_back(reader.Value(0));

  std::u16string request = flashhost::BuildCallRequest(name, arguments);
  // The request is read up to its first NUL, as the notification reads it.
  if (request.find(u'\0') != std::u16string::npos) return 0;
  if (ParseCallName(request) != name) __builtin_trap();

  std::string xml = text::Utf16ToWtf8(request);
  pugi::xml_document doc;
  if (!doc.load_buffer(xml.data(), xml.size(), pugi::parse_minimal | pugi::parse_escapes)) {
    __builtin_trap();
  }
  pugi::xml_node list = doc.child("invoke").child("arguments");
  std::size_t count = 0;
  for (pugi::xml_node node = list.first_child(); node; node = node.next_sibling()) ++count;
  if (!list || count != arguments.size()) __builtin_trap();
  return 0;
}
