// The splash on Linux: the 500 x 120 picture in an undecorated window,
// centred on the primary monitor's work area. GTK windows all live on the
// main thread, so the splash is shown and drawn there before the runtime
// image is read, and stays up until the close request.
#pragma once

#include <gtk/gtk.h>

#include <string>

class StartBmpDlg {
 public:
  StartBmpDlg() = default;
  ~StartBmpDlg();
  StartBmpDlg(const StartBmpDlg&) = delete;
  StartBmpDlg& operator=(const StartBmpDlg&) = delete;

  // Shows the picture and returns once it has been drawn. Without the
  // picture file there is no splash.
  void Show(const std::string& picturePath);

  // Ends the splash with a result; nothing when it has already ended (the
  // user may end it early with Enter or Escape).
  void Close(int result);

  // The result the splash ended with; -1 while it runs or never ran.
  int Result() const { return m_result; }

 private:
  static gboolean OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer self);

  GtkWidget* m_window = nullptr;
  int m_result = -1;
};
