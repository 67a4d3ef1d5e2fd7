// The call log (tobrin --log): one line per event, with a time stamp, so a
// user or a course author can see what a disc does. The program makes one
// and hands it to whoever writes to it.
#pragma once

#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace calllog {

class Sink {
 public:
  virtual ~Sink() = default;
  // Whether lines go anywhere: what only a line would need is left undone.
  virtual bool IsEnabled() const = 0;
  // One line: the time stamp, the kind of event ("call", "load", ...), the
  // text.
  virtual void Write(std::string_view kind, std::string_view text) = 0;
};

// No log was asked for.
class NullLog : public Sink {
 public:
  bool IsEnabled() const override { return false; }
  void Write(std::string_view, std::string_view) override {}
};

// Where a report goes: on standard error and in the call log while it is on,
// or only where a user looks first, the call log while it is on, else
// standard error.
enum class ReportTo { kStandardErrorAndLog, kLogElseStandardError };

// Reports `text` to the user: "tobrin: TEXT" on standard error, a line of `kind`
// in the call log.
void Report(Sink& log, std::string_view kind, const std::string& text,
            ReportTo where = ReportTo::kStandardErrorAndLog);
// The same, once a run for each text, however often it happens again.
void ReportOnce(Sink& log, std::string_view kind, const std::string& text,
                ReportTo where = ReportTo::kStandardErrorAndLog);

// What a user has been told, so that what happens again and again is told
// once: the first time for each key, where the key is whatever makes two
// tellings the same (the text itself, or the kind of thing it is about).
// Safe to ask from any thread.
class ToldOnce {
 public:
  // Whether `key` comes for the first time; from then on it has been told.
  bool FirstTime(const std::string& key);

 private:
  std::mutex m_mutex;
  std::set<std::string> m_told;
};

}  // namespace calllog
