// The Windows entry point: the application object's start-up and exit hooks.
#include <windows.h>

#include "ui/win32/win_app.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  WinApp* app = WinApp::Current();
  if (!app) return 1;
  if (app->InitInstance()) {
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  const int status = app->ExitInstance();
  // Ends every thread at once: a splash still up after a failed start must
  // not outlive the objects it runs on, so no static object is torn down
  // under it.
  ExitProcess(static_cast<UINT>(status));
}
