#include "splash/linux/splash_screen.h"

#include <gtk/gtk.h>

#include "ui/linux/monitor.h"

namespace {

// How long Show waits for the first drawing at most.
constexpr guint kFirstDrawTimeoutMs = 2000;

// The close request's wake: on the main thread's loop the window just goes.
void DestroyWindow(std::uintptr_t window) {
  gtk_widget_destroy(reinterpret_cast<GtkWidget*>(window));
}

gboolean HandleKeyPress(GtkWidget*, GdkEventKey* event, gpointer core) {
  auto* splash = static_cast<SplashCore*>(core);
  if (event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter) {
    splash->RequestClose(kSplashEnterResult);
  } else if (event->keyval == GDK_KEY_Escape) {
    splash->RequestClose(kSplashEscapeResult);
  }
  return TRUE;
}

}  // namespace

SplashScreen::SplashScreen() : m_core(&DestroyWindow) {}

SplashScreen::~SplashScreen() {
  m_core.RequestClose(kSplashNoResult);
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
  gtk_window_set_title(GTK_WINDOW(window), "Tobrin splash");
  GtkWidget* image = gtk_image_new_from_pixbuf(picture);
  g_object_unref(picture);
  gtk_container_add(GTK_CONTAINER(window), image);
  g_signal_connect(window, "key-press-event", G_CALLBACK(&HandleKeyPress), &m_core);

  GdkRectangle area{0, 0, width, height};
  if (GdkMonitor* monitor = PrimaryMonitor()) gdk_monitor_get_workarea(monitor, &area);
  gtk_window_move(GTK_WINDOW(window), area.x + (area.width - width) / 2,
                  area.y + (area.height - height) / 2);
  gtk_widget_show_all(window);

  // Ruffle needs no runtime image, so the close request follows at once:
  // drawn now, the splash is seen.
  bool drawn = false;
  gulong handler = g_signal_connect_after(
      image, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t*, gpointer flag) -> gboolean {
        *static_cast<bool*>(flag) = true;
        return FALSE;
      }),
      &drawn);
  bool timedOut = false;
  guint timeout = g_timeout_add(
      kFirstDrawTimeoutMs,
      +[](gpointer flag) -> gboolean {
        *static_cast<bool*>(flag) = true;
        return G_SOURCE_REMOVE;
      },
      &timedOut);
  while (!drawn && !timedOut) g_main_context_iteration(nullptr, TRUE);
  if (!timedOut) g_source_remove(timeout);
  g_signal_handler_disconnect(image, handler);
  gdk_display_flush(gdk_display_get_default());
  // Published once drawn: a key that ended it meanwhile has been seen.
  m_core.Shown(reinterpret_cast<std::uintptr_t>(window));
}
