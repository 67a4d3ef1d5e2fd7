/*
 * Cuts the name from the program's path on first use and keeps it.
 */
#include "base/program_name.h"

const std::u16string& ProgramName() {
  static const std::u16string name = ProgramNameOf(ProgramPath());
  return name;
}

std::u16string ProgramNameOf(std::u16string_view programPath) {
  const std::size_t slash = programPath.find_last_of(u"\\/");
  std::u16string_view name =
      slash == std::u16string_view::npos ? programPath : programPath.substr(slash + 1);
  const std::size_t dot = name.rfind(u'.');
  // Only the last dot cuts: "b.tar.gz" gives "b.tar", while ".tobrin" has its dot at 0.
  if (dot != std::u16string_view::npos && dot != 0) name = name.substr(0, dot);
  return std::u16string(name);
}
