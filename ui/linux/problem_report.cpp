#include "ui/linux/problem_report.h"

#include <cstdio>

#include "base/program_name.h"
#include "base/text.h"
#include "ui/linux/message_box.h"

void ReportProblem(GtkWindow* owner, const std::string& problem, calllog::Sink& log) {
  std::fprintf(stderr, "%s: %s\n", text::Utf16ToUtf8(ProgramName()).c_str(), problem.c_str());
  ShowMessageBox(owner, text::Utf8ToUtf16(problem), MessageIcon::kWarning, log);
}
