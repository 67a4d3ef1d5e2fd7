/*
 * Checks where a call report ends up, on standard error, in a log or in both, and that a repeated
 * text is told once. A sink that keeps its lines in memory plays the log while gtest captures
 * standard error, so one test can compare both outputs of the same report. A capture has to begin
 * before the reports, and reading it ends it.
 */
#include "base/linux/call_log.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/program_name.h"
#include "base/text.h"

namespace {

using calllog::ReportTo;

class RecordingLog : public calllog::Sink {
 public:
  explicit RecordingLog(bool enabled) : m_enabled(enabled) {}
  bool IsEnabled() const override { return m_enabled; }
  void Write(std::string_view kind, std::string_view text) override {
    // Kind and text are joined by one blank, so a single expected string checks both.
    lines.emplace_back(std::string(kind) + " " + std::string(text));
  }
  std::vector<std::string> lines;

 private:
  bool m_enabled;
};

TEST(CallLogReport, GoesWhereItIsAskedTo) {
  const std::string program = text::Utf16ToUtf8(ProgramName());
  struct Case {
    ReportTo where;
    bool logOn;
    bool onStandardError;
  } cases[] = {
      {ReportTo::kStandardErrorAndLog, true, true},
      {ReportTo::kStandardErrorAndLog, false, true},
      {ReportTo::kLogElseStandardError, true, false},
      {ReportTo::kLogElseStandardError, false, true},
  };
  for (const Case& c : cases) {
    // A fresh sink for each case, or the lines of an earlier case would count in this one.
    RecordingLog log(c.logOn);
    testing::internal::CaptureStderr();
    calllog::Report(log, "note", "the sound is off", c.where);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              c.onStandardError ? program + ": the sound is off\n" : "")
        << static_cast<int>(c.where) << " " << c.logOn;
    EXPECT_EQ(log.lines, c.logOn ? std::vector<std::string>{"note the sound is off"}
                                 : std::vector<std::string>{})
        << static_cast<int>(c.where) << " " << c.logOn;
  }
}

TEST(CallLogReport, OnceForEachTextInARun) {
  RecordingLog log(true);
  testing::internal::CaptureStderr();
  // Nine calls leave two lines. The kind does not make a text new, so the third call of the first
  // round is already a repeat.
  for (int i = 0; i < 3; ++i) {
    calllog::ReportOnce(log, "note", "once: a");
    calllog::ReportOnce(log, "other", "once: b");
    // Of another kind, it is still the same text.
    calllog::ReportOnce(log, "other", "once: a");
  }
  const std::string program = text::Utf16ToUtf8(ProgramName());
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            program + ": once: a\n" + program + ": once: b\n");
  EXPECT_EQ(log.lines, (std::vector<std::string>{"note once: a", "other once: b"}));
}

TEST(ToldOnce, EachKeyIsNewOnceAndEachToldSetIsItsOwn) {
  calllog::ToldOnce told;
  calllog::ToldOnce other;
  // Asking is what marks a key as told: the repeat gives false, also after other keys were asked
  // in between.
  EXPECT_TRUE(told.FirstTime("application/pdf"));
  EXPECT_FALSE(told.FirstTime("application/pdf"));
  EXPECT_TRUE(told.FirstTime("text/html"));
  EXPECT_TRUE(told.FirstTime(""));
  EXPECT_FALSE(told.FirstTime(""));
  EXPECT_FALSE(told.FirstTime("application/pdf"));
  EXPECT_TRUE(other.FirstTime("application/pdf"));
}

}  // namespace
