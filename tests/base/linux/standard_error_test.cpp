/*
 * Checks the exact bytes that one told line puts on standard error: the program's name, a colon
 * and a blank, the text, and a line end.
 */
#include "base/linux/standard_error.h"

#include <gtest/gtest.h>

#include <string>

#include "base/program_name.h"
#include "base/text.h"

namespace {

TEST(StandardError, EachLineBeginsWithTheProgramsName) {
  const std::string program = text::Utf16ToUtf8(ProgramName());
  // With an empty name the expected prefix would shrink to ": ", and a missing name would go
  // unnoticed.
  ASSERT_FALSE(program.empty());
  struct Case {
    std::string_view line;
    std::string written;
  } cases[] = {
      {"cannot open the display", program + ": cannot open the display\n"},
      {"未找到《Calvenor》", program + ": 未找到《Calvenor》\n"},
      {"", program + ": \n"},
      // Only what comes before the view's end: a longer string behind it stays.
      {std::string_view("cut here", 3), program + ": cut\n"},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    TellOnStandardError(c.line);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.written) << c.line;
  }
}

}  // namespace
