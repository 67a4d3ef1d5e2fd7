#include "app/win32/tobrin_app.h"

#include <commctrl.h>

#include <string>

#include "base/program_name.h"
#include "base/win32/wide_text.h"
#include "flashhost/win32/f_in_box.h"
#include "player/win32/tobrin_dlg.h"
#include "splash/win32/start_bmp_dlg.h"

CTobrinApp::CTobrinApp() : m_files(MakeFileServices(ProgramName())) {}

bool CTobrinApp::InitInstance() {
  return RunStartup();
}

int CTobrinApp::ExitInstance() {
  RunExit();
  return WinApp::ExitInstance();
}

void CTobrinApp::StartSplash() {
  StartBmpDlg::StartThread();
}

void CTobrinApp::InitPlatform() {
  INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  // Restart support only: no recovery, nothing reopened.
  RegisterApplicationRestart(L"", 0);
}

std::uint32_t CTobrinApp::LoadRuntime(const std::uint8_t* image, std::uint32_t size) {
  // The library takes the image by a non-const address; it does not write it.
  return FPC_LoadOCXCodeFromMemory(const_cast<std::uint8_t*>(image), size);
}

void CTobrinApp::UnloadRuntime(std::uint32_t handle) {
  FPC_UnloadCode(handle);
}

void CTobrinApp::CloseSplash(int result) {
  g_splash.RequestClose(result);
}

void CTobrinApp::RunPlayerWindow() {
  CTobrinDlg dialog(m_hFlashCode, *m_files);
  dialog.DoModal();
}

void CTobrinApp::ShowLoadFailure(std::u16string_view text) {
  AppMessageBox(nullptr, text::ToWide(text), MB_OK | MB_ICONWARNING);
}
