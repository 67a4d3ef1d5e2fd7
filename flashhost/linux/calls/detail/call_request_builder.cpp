/*
 * Turns a call's name and argument tree into one XML string, built up in a single buffer.
 * BuildCallRequest writes the outer elements and hands each argument to AppendValue, which calls
 * itself for nested properties and sends text through AppendEscaped. Nothing here limits the
 * recursion: it goes as deep as the values nest.
 */
#include "flashhost/linux/calls/detail/call_request_builder.h"

namespace flashhost {

namespace {

void AppendEscaped(std::u16string& out, std::u16string_view text) {
  for (char16_t c : text) {
    // Each source character is looked at once, so the ampersands written here are not escaped
    // again: a&b becomes a&amp;b.
    switch (c) {
      case u'&': out += u"&amp;"; break;
      case u'<': out += u"&lt;"; break;
      case u'>': out += u"&gt;"; break;
      case u'"': out += u"&quot;"; break;
      case u'\'': out += u"&apos;"; break;
      default: out += c;
    }
  }
}

void AppendValue(std::u16string& out, const CallValue& value) {
  switch (value.kind) {
    case CallValue::Kind::kNull: out += u"<null/>"; return;
    case CallValue::Kind::kUndefined: out += u"<undefined/>"; return;
    case CallValue::Kind::kTrue: out += u"<true/>"; return;
    case CallValue::Kind::kFalse: out += u"<false/>"; return;
    case CallValue::Kind::kNumber:
      out += u"<number>";
      AppendEscaped(out, value.text);
      out += u"</number>";
      return;
    case CallValue::Kind::kString:
      out += u"<string>";
      AppendEscaped(out, value.text);
      out += u"</string>";
      return;
    case CallValue::Kind::kArray:
    case CallValue::Kind::kObject: {
      bool array = value.kind == CallValue::Kind::kArray;
      out += array ? u"<array>" : u"<object>";
      // Ids come from the value, not from a count made here. An empty array or object gives just
      // its opening and closing tags.
      for (const auto& [id, child] : value.properties) {
        out += u"<property id=\"";
        AppendEscaped(out, id);
        out += u"\">";
        AppendValue(out, child);
        out += u"</property>";
      }
      out += array ? u"</array>" : u"</object>";
      return;
    }
  }
}

}  // namespace

std::u16string BuildCallRequest(std::u16string_view name, const std::vector<CallValue>& arguments) {
  std::u16string out = u"<invoke name=\"";
  out.reserve(name.size() + 64);
  AppendEscaped(out, name);
  out += u"\" returntype=\"xml\"><arguments>";
  for (const CallValue& argument : arguments) AppendValue(out, argument);
  out += u"</arguments></invoke>";
  return out;
}

}  // namespace flashhost
