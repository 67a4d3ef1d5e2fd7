// A stand-in for explorer.exe: writes the number of its arguments and each
// argument, as the C runtime splits the command line, into the file that
// TOBRIN_STUB_LOG names.
#include <windows.h>

#include <string>

#include "base/text.h"

int wmain(int argc, wchar_t** argv) {
  wchar_t log[MAX_PATH];
  if (!GetEnvironmentVariableW(L"TOBRIN_STUB_LOG", log, MAX_PATH)) return 1;
  std::string out = std::to_string(argc - 1) + "\n";
  for (int i = 1; i < argc; ++i) {
    out += text::Utf16ToUtf8(reinterpret_cast<const char16_t*>(argv[i])) + "\n";
  }
  std::wstring fresh = std::wstring(log) + L".new";
  HANDLE file = CreateFileW(fresh.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  WriteFile(file, out.data(), static_cast<DWORD>(out.size()), &written, nullptr);
  CloseHandle(file);
  return MoveFileExW(fresh.c_str(), log, MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
