// The application object of the Windows program: one process-wide instance
// whose start-up and exit hooks the entry point calls on the main thread.
#pragma once

#include <windows.h>

#include <string>

class WinApp {
 public:
  // Registers this object as the process's application.
  WinApp();
  virtual ~WinApp();
  WinApp(const WinApp&) = delete;
  WinApp& operator=(const WinApp&) = delete;

  // The one application object, or null before it is built.
  static WinApp* Current();

  // Start-up hook: true when the entry point should run a message loop.
  virtual bool InitInstance() { return false; }
  // Exit hook: the process's exit status.
  virtual int ExitInstance() { return 0; }

  // The program file's name without its extension: the caption of every
  // message box that gives none of its own.
  static const std::wstring& AppName();
};

// Shows a message box captioned with the application's name; returns the
// button the user chose.
int AppMessageBox(HWND owner, const std::wstring& text, UINT type);
