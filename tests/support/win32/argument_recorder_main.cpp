// The stand-in that notes its arguments (tests/support/argument_recorder.h),
// as the C runtime splits the command line.
#include <windows.h>

#include <filesystem>

#include "base/text.h"
#include "base/win32/wide_text.h"
#include "tests/support/argument_recorder.h"

int wmain(int argc, wchar_t** argv) {
  wchar_t log[MAX_PATH];
  if (!GetEnvironmentVariableW(L"TOBRIN_STUB_LOG", log, MAX_PATH)) return 1;
  NotedStart arguments;
  for (int i = 1; i < argc; ++i) {
    arguments.push_back(text::Utf16ToUtf8(text::FromWide(argv[i])));
  }
  return NoteStart(std::filesystem::path(log), arguments) ? 0 : 1;
}
