// The splash on Linux: the 500 x 120 picture in an undecorated window,
// centred on the primary monitor's work area. GTK windows all live on the
// main thread, so the splash is shown and drawn there before the runtime's
// files are checked, and stays up until the close request.
#pragma once

#include <string>

#include "splash/splash_core.h"

class SplashScreen {
 public:
  SplashScreen();
  // A splash still up goes with it.
  ~SplashScreen();
  SplashScreen(const SplashScreen&) = delete;
  SplashScreen& operator=(const SplashScreen&) = delete;

  // Shows the picture and returns once it has been drawn. Without the
  // picture file there is no splash.
  void Show(const std::string& picturePath);

  // Ends the splash with a result; nothing when it has already ended (the
  // user may end it early with Enter or Escape).
  void Close(int result) { m_core.RequestClose(result); }

 private:
  SplashCore m_core;
};
