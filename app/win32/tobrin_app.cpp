/*
 * Supplies the Windows steps of the shared start-up and exit. The whole modal run happens inside
 * InitInstance, which then answers false, so the entry point goes straight to ExitInstance without
 * a message loop of its own. The runtime handle and its image are held from StartRuntime to
 * StopRuntime, across the player window's life.
 */
#include "app/win32/tobrin_app.h"

#include <commctrl.h>

#include <string>
#include <utility>

#include "app/runtime_image.h"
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

bool CTobrinApp::StartRuntime() {
  RuntimeImage image = ReadRuntimeImage(kOcxFileName, kOcxImageSize);
  m_pOcxImage = std::move(image.bytes);
  if (m_pOcxImage) {
    // The size is the count of bytes read, at most kOcxImageSize, so the cast to DWORD loses
    // nothing.
    m_hFlashCode = FPC_LoadOCXCodeFromMemory(m_pOcxImage.get(), static_cast<DWORD>(image.size));
  }
  // Without an image the handle is still 0, so both failures end in the same message.
  if (m_hFlashCode != 0) return true;
  ShowLoadFailure(kLoadFailedMessage);
  return false;
}

void CTobrinApp::StopRuntime() {
  // The runtime goes before the image it was loaded from.
  if (m_hFlashCode != 0) {
    FPC_UnloadCode(m_hFlashCode);
    m_hFlashCode = 0;
  }
  m_pOcxImage.reset();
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
