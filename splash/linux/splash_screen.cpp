#include "splash/linux/splash_screen.h"

namespace {

// How long Show waits for the first drawing at most.
constexpr guint kFirstDrawTimeoutMs = 2000;

// The dialog's standard keys: Enter gives 1, Escape 2.
constexpr int kEnterResult = 1;
constexpr int kEscapeResult = 2;

}  // namespace

StartBmpDlg::~StartBmpDlg() {
  if (m_window) gtk_widget_destroy(m_window);
}

void StartBmpDlg::Show(const std::string& picturePath) {
  GdkPixbuf* picture = gdk_pixbuf_new_from_file(picturePath.c_str(), nullptr);
  if (!picture) return;
  const int width = gdk_pixbuf_get_width(picture);
  const int height = gdk_pixbuf_get_height(picture);

  m_window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_decorated(GTK_WINDOW(m_window), FALSE);
  gtk_window_set_resizable(GTK_WINDOW(m_window), FALSE);
  gtk_window_set_type_hint(GTK_WINDOW(m_window), GDK_WINDOW_TYPE_HINT_SPLASHSCREEN);
  gtk_window_set_title(GTK_WINDOW(m_window), "Tobrin splash");
  GtkWidget* image = gtk_image_new_from_pixbuf(picture);
  g_object_unref(picture);
  gtk_container_add(GTK_CONTAINER(m_window), image);
  g_signal_connect(m_window, "key-press-event", G_CALLBACK(&OnKeyPress), this);

  GdkDisplay* display = gdk_display_get_default();
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  if (!monitor) monitor = gdk_display_get_monitor(display, 0);
  GdkRectangle area{0, 0, width, height};
  if (monitor) gdk_monitor_get_workarea(monitor, &area);
  gtk_window_move(GTK_WINDOW(m_window), area.x + (area.width - width) / 2,
                  area.y + (area.height - height) / 2);
  gtk_widget_show_all(m_window);

  // The main thread is about to block on the runtime image: draw now.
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
  gdk_display_flush(display);
}

void StartBmpDlg::Close(int result) {
  if (!m_window) return;
  m_result = result;
  gtk_widget_destroy(m_window);
  m_window = nullptr;
}

gboolean StartBmpDlg::OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer self) {
  auto* splash = static_cast<StartBmpDlg*>(self);
  if (event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter) {
    splash->Close(kEnterResult);
  } else if (event->keyval == GDK_KEY_Escape) {
    splash->Close(kEscapeResult);
  }
  return TRUE;
}
