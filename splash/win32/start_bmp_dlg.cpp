/*
 * Runs the splash dialog on a thread of its own. SplashThread enters SplashCore::Run, which calls
 * back Create, HandleOneMessage and Destroy here until the user or a close request ends the
 * splash.
 */
#include "splash/win32/start_bmp_dlg.h"

#include "res/resource.h"

StartBmpDlg g_splash;

namespace {

void Wake(std::uintptr_t window) {
  // WM_NULL does nothing in itself; its arrival ends the message wait, so that the loop in
  // SplashCore::Run checks the request again.
  PostMessageW(reinterpret_cast<HWND>(window), WM_NULL, 0, 0);
}

DWORD WINAPI SplashThread(LPVOID) {
  g_splash.Run();
  return 0;
}

}  // namespace

StartBmpDlg::StartBmpDlg() : Dialog(IDD_START_BMP, nullptr), m_core(&Wake) {}

void StartBmpDlg::StartThread() {
  HANDLE thread = CreateThread(nullptr, 0, &SplashThread, nullptr, 0, nullptr);
  // Closing the handle does not stop the thread.
  if (thread) CloseHandle(thread);
}

int StartBmpDlg::Run() {
  return m_core.Run(*this);
}

const MessageMap* StartBmpDlg::GetThisMessageMap() {
  using D = StartBmpDlg;
  static const MessageMapEntry entries[] = {
      {WM_PAINT, 0, &msgmap::Void<D, &D::OnPaint>},
  };
  static const MessageMap map{Dialog::GetThisMessageMap(), entries, 1};
  return &map;
}

const MessageMap* StartBmpDlg::GetMessageMap() const {
  return GetThisMessageMap();
}

void StartBmpDlg::OnPaint() {
  PAINTSTRUCT paint;
  // Marks the window as painted; otherwise Windows would keep sending WM_PAINT.
  BeginPaint(m_hWnd, &paint);
  EndPaint(m_hWnd, &paint);
}

std::uintptr_t StartBmpDlg::Create() {
  return reinterpret_cast<std::uintptr_t>(Dialog::Create());
}

std::optional<int> StartBmpDlg::HandleOneMessage() {
  if (auto result = PumpMessage()) return static_cast<int>(*result);
  return std::nullopt;
}
