#include "base/linux/call_log.h"

#include <mutex>
#include <set>

#include "base/linux/standard_error.h"

namespace calllog {

void Report(Sink& log, std::string_view kind, const std::string& text, ReportTo where) {
  const bool inLog = log.IsEnabled();
  if (where == ReportTo::kStandardErrorAndLog || !inLog) {
    TellOnStandardError(text);
  }
  if (inLog) log.Write(kind, text);
}

void ReportOnce(Sink& log, std::string_view kind, const std::string& text, ReportTo where) {
  static std::mutex mutex;
  static std::set<std::string> reported;
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (!reported.insert(text).second) return;
  }
  Report(log, kind, text, where);
}

}  // namespace calllog
