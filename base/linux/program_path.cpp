#include <unistd.h>

#include <climits>

#include "base/program_name.h"
#include "base/text.h"

std::u16string ProgramPath() {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  // The name it is installed under, should the system not say.
  if (n <= 0) return u"tobrin";
  return text::Utf8ToUtf16(std::string_view(path, static_cast<std::size_t>(n)));
}
