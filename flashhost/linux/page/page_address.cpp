#include "flashhost/linux/page/page_address.h"

#include "base/text.h"
#include "flashhost/linux/page/host_protocol.h"

namespace flashhost {

std::string HostPageAddress(const PageAddressOptions& options) {
  std::vector<std::string> query;
  if (options.answerCallsInPage) query.push_back(std::string(kCallsOption) + "=" + kCallsInPage);
  if (options.logConsole) query.push_back(std::string(kLogOption) + "=1");
  for (const std::string& option : options.drawing) query.push_back(option);
  if (!options.stageColour.empty()) {
    query.push_back(std::string(kBackgroundOption) + "=" +
                    text::PercentEncode(options.stageColour));
  }
  std::string address = kHostPage;
  for (std::size_t i = 0; i < query.size(); ++i) address += (i == 0 ? "?" : "&") + query[i];
  return address;
}

}  // namespace flashhost
