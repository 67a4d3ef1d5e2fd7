// A problem that keeps the program from playing, told twice over: as
// "<program>: <problem>" on standard error, for whoever started it from a
// terminal or a script, and in a message box, for whoever sits at the screen.
#pragma once

#include <gtk/gtk.h>

#include <string>

#include "base/linux/call_log.h"

// Returns once the user has closed the message box. `owner` may be null.
void ReportProblem(GtkWindow* owner, const std::string& problem, calllog::Sink& log);
