/*
 * Routes reports to standard error, the log or both, and filters out repeats.
 */
#include "base/linux/call_log.h"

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
  // Shared by the whole process and keyed by text alone: another kind or log does not bring a
  // repeat.
  static ToldOnce told;
  if (told.FirstTime(text)) Report(log, kind, text, where);
}

bool ToldOnce::FirstTime(const std::string& key) {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_told.insert(key).second;
}

}  // namespace calllog
