#include "ui/win32/win_app.h"

namespace {

WinApp* g_current = nullptr;

std::wstring ProgramName() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring name(path, length);
  name = name.substr(name.find_last_of(L"\\/") + 1);
  const auto dot = name.find_last_of(L'.');
  if (dot != std::wstring::npos) name.erase(dot);
  return name;
}

}  // namespace

WinApp::WinApp() {
  g_current = this;
}

WinApp::~WinApp() {
  if (g_current == this) g_current = nullptr;
}

WinApp* WinApp::Current() {
  return g_current;
}

const std::wstring& WinApp::AppName() {
  static const std::wstring name = ProgramName();
  return name;
}

int AppMessageBox(HWND owner, const std::wstring& text, UINT type) {
  return MessageBoxW(owner, text.c_str(), WinApp::AppName().c_str(), type);
}
