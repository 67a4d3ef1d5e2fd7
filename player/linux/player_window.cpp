// The window itself: its run, its GTK events and the window-system steps of
// the shared player logic.
#include "player/linux/player_window.h"

#include "base/linux/main_loop.h"
#include "base/linux/startup_marks.h"
#include "base/text.h"
#include "player/linux/course_disc.h"
#include "player/linux/drive_probe.h"
#include "ui/linux/disc_chooser.h"
#include "ui/linux/message_box.h"
#include "ui/linux/monitor.h"

PlayerWindow* PlayerWindow::s_running = nullptr;
bool PlayerWindow::s_endRequested = false;

void PlayerWindow::EndRun() {
  s_endRequested = true;
  if (s_running) s_running->Close();
}

PlayerWindow::PlayerWindow(flashhost::HostFiles files, DriveMap drives, disc::DiscFiles& discs,
                           const std::string& iconPath, calllog::Sink& log)
    : m_hostFiles(std::move(files)),
      m_drives(std::move(drives)),
      m_discs(discs),
      m_log(log),
      m_files(m_drives, m_discs, MakeDownloadTransport()) {
  m_icon = gdk_pixbuf_new_from_file(iconPath.c_str(), nullptr);
  // Movies made on Windows name a disc's files in any case.
  for (const MappedDrive& drive : m_drives.CdRomDrives()) m_discs.AddFolder(drive.folder);
}

PlayerWindow::~PlayerWindow() {
  // Work posted to the main loop is dropped from here on.
  m_alive.reset();
  if (s_running == this) s_running = nullptr;
  if (m_showAnyway) g_source_remove(m_showAnyway);
  // The control goes with the window, before anything it calls back into.
  m_flash.reset();
  if (m_holder) gtk_widget_destroy(m_holder);
  if (m_window) gtk_widget_destroy(m_window);
  if (m_loop) g_main_loop_unref(m_loop);
  if (m_icon) g_object_unref(m_icon);
}

void PlayerWindow::Run() {
  if (!m_flash) StartFlashControl();
  m_window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  // Stays above the windows that are not topmost, and has a taskbar button.
  gtk_window_set_keep_above(GTK_WINDOW(m_window), TRUE);
  gtk_window_set_title(GTK_WINDOW(m_window), "Tobrin");
  m_client = gtk_layout_new(nullptr, nullptr);
  gtk_container_add(GTK_CONTAINER(m_window), m_client);
  g_signal_connect(m_window, "delete-event", G_CALLBACK(&HandleDelete), this);
  g_signal_connect(m_window, "key-press-event", G_CALLBACK(&HandleKeyPress), this);
  g_signal_connect(m_client, "size-allocate", G_CALLBACK(&HandleSizeAllocate), this);
  g_signal_connect(m_window, "window-state-event", G_CALLBACK(&HandleWindowState), this);
  m_loop = g_main_loop_new(nullptr, FALSE);
  s_running = this;
  if (s_endRequested) Close();

  if (StartPlaying() && !m_ended) {
    m_playing = true;
    if (m_showWanted) {
      ShowWindow();
    } else {
      // A first movie that Ruffle cannot play draws no first frame: its
      // message is shown in the window.
      m_showAnyway = g_timeout_add_seconds(
          kFirstFrameWaitSeconds,
          [](gpointer self) -> gboolean {
            static_cast<PlayerWindow*>(self)->m_showAnyway = 0;
            static_cast<PlayerWindow*>(self)->ShowNow();
            return G_SOURCE_REMOVE;
          },
          this);
    }
    g_main_loop_run(m_loop);
  }
  m_playing = false;
  // Nothing played: the splash, when still up, goes with the run.
  EndSplash();
  if (m_window) gtk_widget_hide(m_window);
}

void PlayerWindow::ShowNow() {
  m_showWanted = true;
  if (m_playing) ShowWindow();
}

void PlayerWindow::ShowWindow() {
  if (m_shown || !m_flashPlaced) return;
  m_shown = true;
  if (m_showAnyway) g_source_remove(m_showAnyway);
  m_showAnyway = 0;
  // The view keeps what it has drawn, and shows it at the window's first
  // drawing.
  g_object_ref(m_flashWidget);
  gtk_container_remove(GTK_CONTAINER(m_holder), m_flashWidget);
  gtk_layout_put(GTK_LAYOUT(m_client), m_flashWidget, m_flashRect.left, m_flashRect.top);
  g_object_unref(m_flashWidget);
  gtk_widget_destroy(m_holder);
  m_holder = nullptr;
  gtk_widget_show_all(m_window);
  MarkStartup("window-shown");
  EndSplash();
}

void PlayerWindow::EndSplash() {
  if (!m_endSplash) return;
  std::function<void()> endSplash = std::move(m_endSplash);
  m_endSplash = nullptr;
  endSplash();
}

bool PlayerWindow::StartPlaying() {
  while (true) {
    MappedDriveProbe probe(m_drives, m_discs);
    if (InitPlayer(probe)) return true;
    if (!m_chosenDisc) return false;
    // The chosen disc goes ahead of every drive, and the scan runs again,
    // with a control whose web process may read it.
    m_drives.PutDiscFirst(std::move(*m_chosenDisc));
    m_chosenDisc.reset();
    m_flash.reset();
    m_flashPlaced = false;
    StartFlashControl();
    m_ended = false;
  }
}

void PlayerWindow::Close() {
  m_ended = true;
  // A download under way ends with the run.
  if (m_downloadCancel) *m_downloadCancel = true;
  if (m_loop && g_main_loop_is_running(m_loop)) g_main_loop_quit(m_loop);
}

gboolean PlayerWindow::HandleDelete(GtkWidget*, GdkEvent*, gpointer self) {
  // The close box closes; the window goes when the run ends.
  static_cast<PlayerWindow*>(self)->Close();
  return TRUE;
}

gboolean PlayerWindow::HandleKeyPress(GtkWidget* widget, GdkEventKey* event, gpointer self) {
  auto* window = static_cast<PlayerWindow*>(self);
  // The Flash control takes every key while it has the focus, as the Flash
  // runtime's control does. Elsewhere Escape closes, as in a dialog, and
  // Enter does nothing.
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(widget));
  bool flashHasFocus =
      window->m_flashWidget && focus &&
      (focus == window->m_flashWidget || gtk_widget_is_ancestor(focus, window->m_flashWidget));
  if (!flashHasFocus && event->keyval == GDK_KEY_Escape) {
    window->Close();
    return TRUE;
  }
  return FALSE;
}

void PlayerWindow::HandleSizeAllocate(GtkWidget*, GdkRectangle* allocation, gpointer self) {
  auto* window = static_cast<PlayerWindow*>(self);
  // A size request made while GTK allocates is not acted on: follow the new
  // size right after.
  window->m_clientSize = {allocation->width, allocation->height};
  if (window->m_sizeFollowPending) return;
  window->m_sizeFollowPending = true;
  mainloop::Post(
      window->m_alive,
      [window] {
        window->m_sizeFollowPending = false;
        window->FollowClientArea();
      },
      G_PRIORITY_HIGH_IDLE);
}

gboolean PlayerWindow::HandleWindowState(GtkWidget*, GdkEventWindowState* event, gpointer self) {
  // A minimised window keeps its size under X, where a minimised window on
  // Windows has a client area of 0 x 0: the control follows that, as it
  // follows every size, and gets the client size back on restore.
  if (event->changed_mask & GDK_WINDOW_STATE_ICONIFIED) {
    auto* window = static_cast<PlayerWindow*>(self);
    window->m_minimised = event->new_window_state & GDK_WINDOW_STATE_ICONIFIED;
    window->FollowClientArea();
  }
  return FALSE;
}

void PlayerWindow::FollowClientArea() {
  FollowClientSize(m_minimised ? 0 : m_clientSize.x, m_minimised ? 0 : m_clientSize.y);
}

void PlayerWindow::SetWindowTitle(std::u16string_view title) {
  gtk_window_set_title(GTK_WINDOW(m_window), text::Utf16ToUtf8(title).c_str());
}

void PlayerWindow::SetWindowIcons() {
  if (m_icon) gtk_window_set_icon(GTK_WINDOW(m_window), m_icon);
}

void PlayerWindow::PlaceWindow(const Rect& screenRect) {
  gtk_window_move(GTK_WINDOW(m_window), screenRect.left, screenRect.top);
  gtk_window_resize(GTK_WINDOW(m_window), screenRect.Width(), screenRect.Height());
}

namespace {

GdkRectangle ScreenArea() {
  GdkRectangle geometry{0, 0, 0, 0};
  if (GdkMonitor* monitor = PrimaryMonitor()) gdk_monitor_get_geometry(monitor, &geometry);
  return geometry;
}

}  // namespace

std::int32_t PlayerWindow::ScreenWidth() {
  return ScreenArea().width;
}

std::int32_t PlayerWindow::ScreenHeight() {
  return ScreenArea().height;
}

Point PlayerWindow::ClientOrigin() {
  // Before the window is first shown it stands where it was placed.
  GdkWindow* window = gtk_widget_get_window(m_window);
  if (window && gtk_widget_get_mapped(m_window)) {
    gint x = 0;
    gint y = 0;
    gdk_window_get_origin(window, &x, &y);
    return {x, y};
  }
  gint x = 0;
  gint y = 0;
  gtk_window_get_position(GTK_WINDOW(m_window), &x, &y);
  return {x, y};
}

void PlayerWindow::ShowNoContentMessage(std::u16string_view text) {
  EndSplash();
  ShowMessageBox(GTK_WINDOW(m_window), text, MessageIcon::kNone, m_log);
  while (auto path = ChooseDiscPath(nullptr)) {
    CourseDisc disc = OpenCourseDisc(*path, m_discs);
    if (disc.folder) {
      m_chosenDisc = std::move(disc.folder);
      m_firstMovie = std::move(disc.firstMovie);
      return;
    }
    ShowMessageBox(nullptr, text::Utf8ToUtf16(disc.problem), MessageIcon::kWarning, m_log);
  }
}

void PlayerWindow::ShowErrorMessage(std::u16string_view text) {
  // The message belongs to the window: it shows with whatever is drawn.
  ShowNow();
  EndSplash();
  ShowMessageBox(GTK_WINDOW(m_window), text, MessageIcon::kStop, m_log);
}

void PlayerWindow::EnterContentDrive(char16_t letter) {
  m_currentFolder = DriveRoot(letter);
}

std::optional<PlayerCore::Start> PlayerWindow::FindStart(DriveProbe& drives) {
  const std::vector<MappedDrive> discs = m_drives.CdRomDrives();
  if (!m_firstMovie || discs.empty()) return PlayerCore::FindStart(drives);
  // The disc the movie lies on went first, ahead of every other.
  const auto letter = static_cast<char16_t>(discs.front().letter);
  std::u16string movie = DriveRoot(letter);
  for (char16_t c : text::Utf8ToUtf16(*m_firstMovie)) movie += c == u'/' ? u'\\' : c;
  return Start{letter, movie};
}

void PlayerWindow::SetCaptionStyle(bool on) {
  gtk_window_set_decorated(GTK_WINDOW(m_window), on);
}

void PlayerWindow::SendSysCommand(std::uint32_t code) {
  GtkWindow* window = GTK_WINDOW(m_window);
  if (code == kScMaximize) {
    gtk_window_maximize(window);
  } else if (code == kScMinimize) {
    gtk_window_iconify(window);
  } else if (code == kScRestore) {
    // From minimised back to the state before; otherwise to the normal size.
    GdkWindow* gdkWindow = gtk_widget_get_window(m_window);
    if (gdkWindow && (gdk_window_get_state(gdkWindow) & GDK_WINDOW_STATE_ICONIFIED)) {
      gtk_window_deiconify(window);
    } else {
      gtk_window_unmaximize(window);
    }
  }
}
