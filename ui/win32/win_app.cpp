/*
 * Keeps a process-wide pointer to the application object and captions message boxes with the
 * program's name, converted once on first use.
 */
#include "ui/win32/win_app.h"

#include "base/program_name.h"
#include "base/win32/wide_text.h"

namespace {

WinApp* g_current = nullptr;

}  // namespace

WinApp::WinApp() {
  g_current = this;
}

WinApp::~WinApp() {
  // An instance built later may have taken over the registration, which must then stay.
  if (g_current == this) g_current = nullptr;
}

WinApp* WinApp::Current() {
  return g_current;
}

const std::wstring& WinApp::AppName() {
  static const std::wstring name = text::ToWide(ProgramName());
  return name;
}

int AppMessageBox(HWND owner, const std::wstring& text, UINT type) {
  return MessageBoxW(owner, text.c_str(), WinApp::AppName().c_str(), type);
}
