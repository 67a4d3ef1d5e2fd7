// A movie's call from request text to command: any bytes, read as UTF-16 code
// units, go through the notification path onto a host with a real store, and
// through the path that returns the reply onto another.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "bridge/call_notification.h"
#include "bridge/dispatcher.h"
#include "tests/support/recording_host.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::u16string request(size / 2, u'\0');
  std::memcpy(request.data(), data, request.size() * 2);
  RecordingHost host;
  HandleCallNotification(request.c_str(), host);
  // At most one reply was set, and it is one well-formed string element.
  if (host.replies.size() > 1) __builtin_trap();
  for (const auto& reply : host.replies) {
    if (reply.rfind(u"<string>", 0) != 0 || reply.size() < 17) __builtin_trap();
  }
  // A NUL ends the request on both paths, so both give the same reply.
  RecordingHost answering;
  answering.KeepReply(AnswerCall(request, answering));
  if (answering.replies != host.replies) __builtin_trap();
  return 0;
}
