// A movie's call from request text to command: any bytes, read as UTF-16 code
// units, go through the notification path onto a host with a real store.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "bridge/call_notification.h"
#include "tests/support/recording_host.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::u16string request(size / 2, u'\0');
  std::memcpy(request.data(), data, request.size() * 2);
  RecordingHost host;
  HandleCallNotification(request.c_str(), host);
  // Whatever reply was set is one well-formed string element.
  for (const auto& reply : host.replies) {
    if (reply.rfind(u"<string>", 0) != 0 || reply.size() < 17) __builtin_trap();
  }
  return 0;
}
