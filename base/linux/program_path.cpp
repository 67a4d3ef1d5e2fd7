#include "base/linux/program_file.h"
#include "base/program_name.h"
#include "base/text.h"

std::u16string ProgramPath() {
  // The name it is installed under, should the system not say.
  return text::Utf8ToUtf16(ProgramFile().value_or("tobrin"));
}
