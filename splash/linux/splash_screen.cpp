/*
 * Shows a picture in a GTK window and ends it through SplashCore. Show builds the window and hands
 * it to m_core; a request from Close, a key or the destructor then reaches DestroyWindow. The
 * destroy signal clears m_window and the first drawing sets m_drawn, and WaitUntilDrawn runs the
 * main loop until it sees either or times out. Since a request destroys the window directly, it
 * has to come from the GTK main thread.
 */
#include "splash/linux/splash_screen.h"

#include "base/linux/startup_marks.h"
#include "base/linux/translation.h"
#include "ui/linux/monitor.h"

namespace {

// How long WaitUntilDrawn waits for the first drawing at most.
constexpr guint kFirstDrawTimeoutMs = 2000;

// The close request's wake: on the main thread's loop the window just goes.
void DestroyWindow(std::uintptr_t window) {
  gtk_widget_destroy(reinterpret_cast<GtkWidget*>(window));
}

}  // namespace

SplashScreen::SplashScreen() : m_core(&DestroyWindow) {}

SplashScreen::~SplashScreen() {
  // The window's signal handlers hold a pointer to this object, so the window must go first.
  m_core.RequestClose(kSplashNoResult);
}

gboolean SplashScreen::HandleKeyPress(GtkWidget*, GdkEventKey* event, gpointer self) {
  auto* splash = static_cast<SplashScreen*>(self);
  int result = kSplashNoResult;
  if (event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter) {
    result = kSplashEnterResult;
  } else if (event->keyval == GDK_KEY_Escape) {
    result = kSplashEscapeResult;
  }
  if (result != kSplashNoResult) {
    splash->m_core.RequestClose(result);
    if (splash->m_onUserEnd) splash->m_onUserEnd();
  }
  // Keys that end nothing are taken too, so the window's default key handling does not run.
  return TRUE;
}

void SplashScreen::Show(const std::string& picturePath) {
  GdkPixbuf* picture = gdk_pixbuf_new_from_file(picturePath.c_str(), nullptr);
  if (!picture) return;
  const int width = gdk_pixbuf_get_width(picture);
  const int height = gdk_pixbuf_get_height(picture);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
  gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
  gtk_window_set_type_hint(GTK_WINDOW(window), GDK_WINDOW_TYPE_HINT_SPLASHSCREEN);
  gtk_window_set_title(GTK_WINDOW(window), Translated("Tobrin splash"));
  GtkWidget* image = gtk_image_new_from_pixbuf(picture);
  g_object_unref(picture);
  gtk_container_add(GTK_CONTAINER(window), image);
  g_signal_connect(window, "key-press-event", G_CALLBACK(&HandleKeyPress), this);
  // Connected after the default handler, so the picture has been painted by the time m_drawn is
  // set.
  g_signal_connect_after(image, "draw",
                         G_CALLBACK(+[](GtkWidget*, cairo_t*, gpointer self) -> gboolean {
                           auto* splash = static_cast<SplashScreen*>(self);
                           if (!splash->m_drawn) MarkStartup("splash-drawn");
                           splash->m_drawn = true;
                           return FALSE;
                         }),
                         this);
  g_signal_connect(window, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer self) {
                     static_cast<SplashScreen*>(self)->m_window = nullptr;
                   }),
                   this);

  // Without a monitor the area is the picture's own size and the window goes to 0, 0. In a work
  // area 1920 wide from 0, a 500 wide picture goes to x = 710.
  GdkRectangle area{0, 0, width, height};
  if (GdkMonitor* monitor = PrimaryMonitor()) gdk_monitor_get_workarea(monitor, &area);
  gtk_window_move(GTK_WINDOW(window), area.x + (area.width - width) / 2,
                  area.y + (area.height - height) / 2);
  gtk_widget_show_all(window);
  // Mapped now, before anything else of the program's reaches the X server.
  gdk_display_flush(gdk_display_get_default());
  // Set before Shown, which destroys the window at once if a close request came earlier; the
  // destroy signal must then be the last to write m_window.
  m_window = window;
  m_core.Shown(reinterpret_cast<std::uintptr_t>(window));
}

void SplashScreen::WaitUntilDrawn() {
  bool timedOut = false;
  guint timeout = g_timeout_add(
      kFirstDrawTimeoutMs,
      +[](gpointer flag) -> gboolean {
        *static_cast<bool*>(flag) = true;
        return G_SOURCE_REMOVE;
      },
      &timedOut);
  while (m_window && !m_drawn && !timedOut) g_main_context_iteration(nullptr, TRUE);
  // A timeout that fired has already removed itself. One still pending must go, as it would write
  // to the local flag after this function has returned.
  if (!timedOut) g_source_remove(timeout);
  gdk_display_flush(gdk_display_get_default());
}
