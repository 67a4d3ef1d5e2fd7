/*
 * Writes to standard error first, because the message box then blocks until it is closed.
 */
#include "ui/linux/problem_report.h"

#include "base/linux/standard_error.h"
#include "base/text.h"
#include "ui/linux/message_box.h"

void ReportProblem(GtkWindow* owner, const std::string& problem, calllog::Sink& log) {
  TellOnStandardError(problem);
  ShowMessageBox(owner, text::Utf8ToUtf16(problem), MessageIcon::kWarning, log);
}
