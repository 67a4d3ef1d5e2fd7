// The splash on Linux: the 500 x 120 picture in an undecorated window,
// centred on the primary monitor's work area. GTK windows all live on the
// main thread, so the splash is drawn by its loop: it is the first window,
// drawn while the web process starts, and stays up until the close request.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <string>

#include "splash/splash_core.h"

class SplashScreen {
 public:
  SplashScreen();
  // A splash still up goes with it.
  ~SplashScreen();
  SplashScreen(const SplashScreen&) = delete;
  SplashScreen& operator=(const SplashScreen&) = delete;

  // Shows the picture; it is drawn once the main loop runs. Without the
  // picture file there is no splash.
  void Show(const std::string& picturePath);
  // Runs the main loop until the splash has been drawn (or has ended, or
  // two seconds have passed).
  void WaitUntilDrawn();

  // Called once the user has ended the splash with Enter or Escape.
  void SetUserEndHandler(std::function<void()> handler) { m_onUserEnd = std::move(handler); }

  // Ends the splash with a result; nothing when it has already ended (the
  // user may end it early with Enter or Escape).
  void Close(int result) { m_core.RequestClose(result); }

 private:
  static gboolean HandleKeyPress(GtkWidget*, GdkEventKey* event, gpointer self);

  SplashCore m_core;
  GtkWidget* m_window = nullptr;  // until it is shown
  bool m_drawn = false;
  std::function<void()> m_onUserEnd;
};
