/*
 * Asks Windows for the running program's path and returns it as UTF-16.
 */
#include <windows.h>

#include "base/program_name.h"
#include "base/win32/wide_text.h"

std::u16string ProgramPath() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  return text::FromWide({path, length});
}
