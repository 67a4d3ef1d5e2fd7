// The window procedure's part in a movie's call, shared by every platform.
#pragma once

#include <cstdint>
#include <string_view>

#include "bridge/dispatcher.h"

// Whether a notify message is a movie's call: sent by the window's own Flash
// control (never by a window that does not exist yet) with the call code.
bool IsCallNotification(std::uintptr_t sender, std::uint32_t code, std::uintptr_t flashWindow);

// A host whose Flash control takes a call's reply while the call notification
// is being handled, not as the handler's result. The CallHost base is virtual:
// the player window is a CallHost already through the player logic.
class NotifiedCallHost : public virtual CallHost {
 public:
  // Sets the result of the movie's current call.
  virtual void SetReturnValue(std::u16string_view reply) = 0;
};

// Copies the request (null counts as empty), answers the call (AnswerCall)
// and sets its reply, when it has one, through the host before it returns.
// Returns the notification's result, kCallHandled. A transport failure of a
// download is thrown on to the window layer, which reports it; no reply is
// set then.
long HandleCallNotification(const char16_t* request, NotifiedCallHost& host);
