// The splash picture of the Windows program (dialog template 169), run on a
// thread of its own until the main thread closes it.
#pragma once

#include <windows.h>

#include "splash/splash_core.h"
#include "ui/win32/dialog.h"

class StartBmpDlg : public Dialog, private SplashWindow {
 public:
  StartBmpDlg();

  // The splash thread's body: builds, shows and runs the window until it is
  // closed; its end result.
  int Run();
  // Ends the splash with a result; from any thread, without waiting.
  void RequestClose(int result) { m_core.RequestClose(result); }

  // Starts a thread that runs g_splash, and lets it go.
  static void StartThread();

 protected:
  const MessageMap* GetMessageMap() const override;
  static const MessageMap* GetThisMessageMap();
  // Paint requests are acknowledged; the picture control draws the picture.
  void OnPaint();

 private:
  std::uintptr_t Create() override;
  std::optional<int> HandleOneMessage() override;
  void Destroy() override { Dialog::Destroy(); }

  SplashCore m_core;
};

// The one splash of the process.
extern StartBmpDlg g_splash;
