/*
 * Checks that a request reaches the handler as UTF-16, that its reply returns as UTF-8, and that
 * the wait ends once per call, whether there is a reply, none, or an exception.
 */
#include "flashhost/linux/calls/call_bridge.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using flashhost::CallBridge;

TEST(CallBridge, ReturnsTheReplyTheWayTheCallCame) {
  int ended = 0;
  bool waitingDuringCall = false;
  // The handler needs the bridge it belongs to, which exists only after construction, so the
  // pointer is filled in before the first call.
  CallBridge* self = nullptr;
  CallBridge bridge(
      [&](std::u16string_view request) -> std::optional<std::u16string> {
        waitingDuringCall = self->InCall();
        if (request == u"<invoke name=\"none\"/>") return std::nullopt;
        return u"<string>" + std::u16string(request.substr(14, 2)) + u"\u00e9</string>";
      },
      [&] { ++ended; });
  self = &bridge;
  EXPECT_EQ(bridge.Answer("<invoke name=\"ab\"/>"), "<string>ab\xc3\xa9</string>");
  EXPECT_TRUE(waitingDuringCall);
  EXPECT_FALSE(bridge.InCall());
  EXPECT_EQ(bridge.Answer("<invoke name=\"none\"/>"), std::nullopt);
  EXPECT_EQ(ended, 2);
}

TEST(CallBridge, AThrowingCallEndsTheWaitAndThrowsOn) {
  int ended = 0;
  CallBridge bridge(
      [](std::u16string_view) -> std::optional<std::u16string> {
        throw std::runtime_error("the download's transfer failed");
      },
      [&] { ++ended; });
  EXPECT_THROW(bridge.Answer("<invoke name=\"GetFlashFiles:x\"/>"), std::runtime_error);
  EXPECT_FALSE(bridge.InCall());
  EXPECT_EQ(ended, 1);
}

}  // namespace
