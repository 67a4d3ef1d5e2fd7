#include "flashhost/linux/page/page_address.h"

#include "flashhost/linux/page/host_protocol.h"

namespace flashhost {

namespace {

// `value` with every byte but letters, digits and "-._~" percent-encoded.
std::string QueryValue(const std::string& value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : value) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

}  // namespace

std::string HostPageAddress(const PageAddressOptions& options) {
  std::vector<std::string> query;
  if (options.answerCallsInPage) query.push_back(std::string(kCallsOption) + "=" + kCallsInPage);
  if (options.logConsole) query.push_back(std::string(kLogOption) + "=1");
  for (const std::string& option : options.drawing) query.push_back(option);
  if (!options.stageColour.empty()) {
    query.push_back(std::string(kBackgroundOption) + "=" + QueryValue(options.stageColour));
  }
  std::string address = kHostPage;
  for (std::size_t i = 0; i < query.size(); ++i) address += (i == 0 ? "?" : "&") + query[i];
  return address;
}

}  // namespace flashhost
