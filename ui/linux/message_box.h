// The Linux program's message boxes: one OK button, the program's name as
// title, and the icon the message calls for.
#pragma once

#include <gtk/gtk.h>

#include <string_view>

#include "base/linux/call_log.h"

enum class MessageIcon { kNone, kWarning, kStop };

// Shows the message and returns when the user has closed it, or at once once
// the program is ending (EndDialogs). `owner` may be null. The message goes
// to `log` too.
void ShowMessageBox(GtkWindow* owner, std::u16string_view text, MessageIcon icon,
                    calllog::Sink& log);
