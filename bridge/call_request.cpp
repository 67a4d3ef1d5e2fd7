#include "bridge/call_request.h"

#include <cstdint>
#include <cstring>
#include <pugixml.hpp>

#include "base/text.h"

namespace {

// Decoding raw markup only: no attribute-value normalisation, no end-of-line
// conversion, nothing but character references and the predefined entities.
constexpr unsigned kParseOptions = pugi::parse_minimal | pugi::parse_escapes;

// A request with more stray end tags than this is read as far as the reader
// got by then; real requests have none.
constexpr int kMaxStrayEndTags = 256;

// Value of the numeric character reference at `amp` ("&#...;"), the way the
// reader computes it (32-bit wrap), or nothing when it is no such reference.
bool ReadNumericReference(const std::string& xml, std::size_t amp, std::uint32_t& value) {
  std::size_t i = amp + 2;
  bool hex = i < xml.size() && xml[i] == 'x';
  if (hex) ++i;
  std::size_t digits = 0;
  value = 0;
  for (; i < xml.size(); ++i, ++digits) {
    char c = xml[i];
    if (c >= '0' && c <= '9') {
      value = value * (hex ? 16 : 10) + std::uint32_t(c - '0');
    } else if (hex && (c | ' ') >= 'a' && (c | ' ') <= 'f') {
      value = value * 16 + std::uint32_t((c | ' ') - 'a' + 10);
    } else {
      break;
    }
  }
  return digits > 0 && i < xml.size() && xml[i] == ';';
}

// The reader would turn a reference to 0 into a terminator that cuts the value,
// and one beyond Unicode into garbage. Both stay as written: escaping their
// ampersand makes the reader give back exactly the original text.
std::string KeepUndecodableReferences(std::string xml) {
  std::string out;
  out.reserve(xml.size());
  std::size_t copied = 0;
  for (std::size_t amp = xml.find("&#"); amp != std::string::npos; amp = xml.find("&#", amp + 2)) {
    std::uint32_t value = 0;
    if (ReadNumericReference(xml, amp, value) && (value == 0 || value > 0x10FFFF)) {
      out.append(xml, copied, amp + 1 - copied);
      out += "amp;";
      copied = amp + 1;
    }
  }
  if (copied == 0) return xml;
  out.append(xml, copied, std::string::npos);
  return out;
}

pugi::xml_node FirstTopLevelInvoke(const pugi::xml_document& doc) {
  for (pugi::xml_node node : doc.children()) {
    if (node.type() == pugi::node_element && std::strcmp(node.name(), "invoke") == 0) return node;
  }
  return {};
}

// Blanks out the end tag at which the reader stopped, when it closes nothing,
// so that the next read passes over it. False when the stop had another cause.
bool BlankStrayEndTag(std::string& xml, const pugi::xml_parse_result& result) {
  if (result.status != pugi::status_end_element_mismatch) return false;
  auto name = static_cast<std::size_t>(result.offset);
  if (name < 2 || name > xml.size() || xml.compare(name - 2, 2, "</") != 0) return false;
  std::size_t close = xml.find('>', name);
  std::size_t end = close == std::string::npos ? xml.size() : close + 1;
  xml.replace(name - 2, end - (name - 2), end - (name - 2), ' ');
  return true;
}

}  // namespace

std::u16string ParseCallName(std::u16string_view request) {
  // WTF-8 keeps unpaired surrogates, so the call name comes back code unit for
  // code unit; an encoding named in the text is never acted on.
  // The request is a zero-terminated text: a NUL ends it.
  request = request.substr(0, request.find(u'\0'));
  std::string xml = KeepUndecodableReferences(text::Utf16ToWtf8(request));
  for (int attempt = 0;; ++attempt) {
    pugi::xml_document doc;
    pugi::xml_parse_result result =
        doc.load_buffer(xml.data(), xml.size(), kParseOptions, pugi::encoding_utf8);
    if (pugi::xml_node invoke = FirstTopLevelInvoke(doc)) {
      for (pugi::xml_attribute attr : invoke.attributes()) {
        if (std::strcmp(attr.name(), "name") == 0) return text::Wtf8ToUtf16(attr.value());
      }
      return {};
    }
    if (attempt == kMaxStrayEndTags || !BlankStrayEndTag(xml, result)) break;
  }
  return std::u16string(kNoCallName);
}

std::u16string MakeStringReply(std::u16string_view text) {
  static constexpr std::u16string_view kOpen = u"<string>";
  static constexpr std::u16string_view kClose = u"</string>";
  std::u16string reply;
  reply.reserve(kOpen.size() + text.size() + kClose.size());
  reply += kOpen;
  for (char16_t c : text) {
    switch (c) {
      case u'&': reply += u"&amp;"; break;
      case u'<': reply += u"&lt;"; break;
      case u'>': reply += u"&gt;"; break;
      default: reply += c;
    }
  }
  reply += kClose;
  return reply;
}
