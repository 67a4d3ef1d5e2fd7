#include "player/linux/player_window.h"

#include <glib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "base/text.h"
#include "bridge/call_notification.h"
#include "bridge/call_request.h"
#include "bridge/download.h"
#include "bridge/linux/curl_transport.h"
#include "bridge/transport_error.h"
#include "flashhost/linux/call_log.h"
#include "player/invalid_argument_error.h"
#include "player/linux/course_disc.h"
#include "player/linux/drive_probe.h"
#include "ui/linux/disc_chooser.h"
#include "ui/linux/download_progress.h"
#include "ui/linux/message_box.h"

namespace {

using flashhost::CallLog;
using Clock = std::chrono::steady_clock;

std::string Milliseconds(Clock::duration elapsed) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f ms",
                std::chrono::duration<double, std::milli>(elapsed).count());
  return text;
}

// The length, in characters, of a call request's arguments element.
std::size_t ArgumentsLength(std::u16string_view request) {
  constexpr std::u16string_view kOpen = u"<arguments>";
  std::size_t start = request.find(kOpen);
  std::size_t end = request.rfind(u"</arguments>");
  if (start == std::u16string_view::npos || end == std::u16string_view::npos ||
      end < start + kOpen.size()) {
    return 0;
  }
  return end - start - kOpen.size();
}

}  // namespace

CTobrinDlg* CTobrinDlg::s_running = nullptr;
bool CTobrinDlg::s_endRequested = false;

void CTobrinDlg::EndRun() {
  s_endRequested = true;
  if (s_running) s_running->OnCancel();
}

CTobrinDlg::CTobrinDlg(flashhost::HostFiles files, DriveMap drives, flashhost::DiscFiles& discs,
                       const std::string& iconPath)
    : m_files(std::move(files)),
      m_drives(std::move(drives)),
      m_discs(discs),
      m_launcher(MakeProcessLauncher()) {
  m_hIcon = gdk_pixbuf_new_from_file(iconPath.c_str(), nullptr);
}

CTobrinDlg::~CTobrinDlg() {
  *m_alive = false;
  if (s_running == this) s_running = nullptr;
  if (m_sizeFollowPending) g_idle_remove_by_data(this);
  // The control goes with the window, before anything it calls back into.
  m_flash.reset();
  if (m_window) gtk_widget_destroy(m_window);
  if (m_loop) g_main_loop_unref(m_loop);
  if (m_hIcon) g_object_unref(m_hIcon);
}

int CTobrinDlg::DoModal() {
  m_window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  // Stays above the windows that are not topmost, and has a taskbar button.
  gtk_window_set_keep_above(GTK_WINDOW(m_window), TRUE);
  gtk_window_set_title(GTK_WINDOW(m_window), "Tobrin");
  m_client = gtk_layout_new(nullptr, nullptr);
  gtk_container_add(GTK_CONTAINER(m_window), m_client);
  g_signal_connect(m_window, "delete-event", G_CALLBACK(&OnDelete), this);
  g_signal_connect(m_window, "key-press-event", G_CALLBACK(&OnKeyPress), this);
  g_signal_connect(m_client, "size-allocate", G_CALLBACK(&OnClientSize), this);
  g_signal_connect(m_window, "window-state-event", G_CALLBACK(&OnWindowState), this);
  m_loop = g_main_loop_new(nullptr, FALSE);
  s_running = this;
  if (s_endRequested) OnCancel();

  if (OnInitDialog() && !m_ended) {
    gtk_widget_show_all(m_window);
    g_main_loop_run(m_loop);
  }
  if (m_window) gtk_widget_hide(m_window);
  return m_result;
}

bool CTobrinDlg::OnInitDialog() {
  while (true) {
    MappedDriveProbe probe(m_drives, m_discs);
    if (InitPlayer(probe)) return true;
    if (!m_chosenDisc) return false;
    // The chosen disc goes ahead of every drive, and the scan runs again.
    m_drives.PutDiscFirst(std::move(*m_chosenDisc));
    m_chosenDisc.reset();
    m_ended = false;
  }
}

void CTobrinDlg::OnCancel() {
  m_result = IDCANCEL;
  m_ended = true;
  // A download under way ends with the run.
  if (m_downloadCancel) *m_downloadCancel = true;
  if (m_loop && g_main_loop_is_running(m_loop)) g_main_loop_quit(m_loop);
}

gboolean CTobrinDlg::OnDelete(GtkWidget*, GdkEvent*, gpointer self) {
  // The close box is the cancel command; the window goes when the run ends.
  static_cast<CTobrinDlg*>(self)->OnCancel();
  return TRUE;
}

gboolean CTobrinDlg::OnKeyPress(GtkWidget* widget, GdkEventKey* event, gpointer self) {
  auto* dialog = static_cast<CTobrinDlg*>(self);
  // The Flash control takes every key while it has the focus, as the Flash
  // runtime's control does. Elsewhere Escape cancels, as in a dialog, and
  // Enter (OK) does nothing.
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(widget));
  bool flashHasFocus =
      dialog->m_hFlashWnd && focus &&
      (focus == dialog->m_hFlashWnd || gtk_widget_is_ancestor(focus, dialog->m_hFlashWnd));
  if (!flashHasFocus && event->keyval == GDK_KEY_Escape) {
    dialog->OnCancel();
    return TRUE;
  }
  return FALSE;
}

void CTobrinDlg::OnClientSize(GtkWidget*, GdkRectangle* allocation, gpointer self) {
  auto* window = static_cast<CTobrinDlg*>(self);
  // A size request made while GTK allocates is not acted on: follow the new
  // size right after.
  window->m_clientSize = {allocation->width, allocation->height};
  if (window->m_sizeFollowPending) return;
  window->m_sizeFollowPending = true;
  g_idle_add_full(
      G_PRIORITY_HIGH_IDLE,
      [](gpointer data) -> gboolean {
        auto* window = static_cast<CTobrinDlg*>(data);
        window->m_sizeFollowPending = false;
        window->FollowClientArea();
        return G_SOURCE_REMOVE;
      },
      window, nullptr);
}

gboolean CTobrinDlg::OnWindowState(GtkWidget*, GdkEventWindowState* event, gpointer self) {
  // A minimised window keeps its size under X, where a minimised window on
  // Windows has a client area of 0 x 0: the control follows that, as it
  // follows every size, and gets the client size back on restore.
  if (event->changed_mask & GDK_WINDOW_STATE_ICONIFIED) {
    auto* window = static_cast<CTobrinDlg*>(self);
    window->m_minimised = event->new_window_state & GDK_WINDOW_STATE_ICONIFIED;
    window->FollowClientArea();
  }
  return FALSE;
}

void CTobrinDlg::FollowClientArea() {
  FollowClientSize(m_minimised ? 0 : m_clientSize.x, m_minimised ? 0 : m_clientSize.y);
}

void CTobrinDlg::SetWindowTitle(std::u16string_view title) {
  gtk_window_set_title(GTK_WINDOW(m_window), text::Utf16ToUtf8(title).c_str());
}

void CTobrinDlg::SetWindowIcons() {
  if (m_hIcon) gtk_window_set_icon(GTK_WINDOW(m_window), m_hIcon);
}

void CTobrinDlg::PlaceWindow(const Rect& screenRect) {
  gtk_window_move(GTK_WINDOW(m_window), screenRect.left, screenRect.top);
  gtk_window_resize(GTK_WINDOW(m_window), screenRect.Width(), screenRect.Height());
}

GdkRectangle CTobrinDlg::PrimaryMonitor() const {
  GdkRectangle geometry{0, 0, 0, 0};
  GdkDisplay* display = gdk_display_get_default();
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  if (!monitor) monitor = gdk_display_get_monitor(display, 0);
  if (monitor) gdk_monitor_get_geometry(monitor, &geometry);
  return geometry;
}

std::int32_t CTobrinDlg::ScreenWidth() {
  return PrimaryMonitor().width;
}

std::int32_t CTobrinDlg::ScreenHeight() {
  return PrimaryMonitor().height;
}

Point CTobrinDlg::ClientOrigin() {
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

void CTobrinDlg::ShowNoContentMessage(std::u16string_view text) {
  ShowMessageBox(GTK_WINDOW(m_window), text, MessageIcon::kNone);
  while (auto path = ChooseDiscPath(nullptr)) {
    CourseDisc disc = OpenCourseDisc(*path, m_discs);
    if (disc.folder) {
      m_chosenDisc = std::move(disc.folder);
      return;
    }
    ShowMessageBox(nullptr, text::Utf8ToUtf16(disc.problem), MessageIcon::kWarning);
  }
}

void CTobrinDlg::EnterContentDrive(char16_t letter) {
  m_currentFolder = DriveRoot(letter);
}

void CTobrinDlg::CreateFlashControl(const Rect& clientRect) {
  std::vector<flashhost::ServedDisc> discs;
  for (const MappedDrive& drive : m_drives.CdRomDrives())
    discs.push_back({drive.letter, drive.folder});
  flashhost::FlashControlOptions options;
  options.logConsole = CallLog::On();
  m_flash = std::make_unique<flashhost::FlashControl>(
      m_files, m_discs, std::move(discs),
      [this](std::u16string_view path) { return MovieFile(path); },
      [this](const char16_t* request) { OnCall(request); }, options);
  m_flash->SetChannelMissingHandler([this] { OnChannelMissing(); });
  m_hFlashWnd = m_flash->Widget();
  m_flashRect = clientRect;
  gtk_widget_set_size_request(m_hFlashWnd, clientRect.Width(), clientRect.Height());
  gtk_layout_put(GTK_LAYOUT(m_client), m_hFlashWnd, clientRect.left, clientRect.top);
}

void CTobrinDlg::MoveFlashControl(const Rect& clientRect) {
  // Only real changes: each one makes the layout allocate again.
  if (clientRect == m_flashRect) return;
  m_flashRect = clientRect;
  gtk_layout_move(GTK_LAYOUT(m_client), m_hFlashWnd, clientRect.left, clientRect.top);
  gtk_widget_set_size_request(m_hFlashWnd, clientRect.Width(), clientRect.Height());
}

void CTobrinDlg::EnableFullScreen() {
  m_flash->EnableFullScreen(true);
}

void CTobrinDlg::LoadMovie(std::u16string_view path) {
  if (CallLog::On()) {
    auto file = MovieFile(path);
    CallLog::Write("load", text::Utf16ToUtf8(path) + " -> " + (file ? *file : "not found"));
  }
  if (m_flash) m_flash->LoadMovie(0, path);
}

void CTobrinDlg::OnChannelMissing() {
  // Movies would play, and every call of theirs would quietly come to
  // nothing: the user is told, and the program ends.
  std::string problem =
      "Tobrin cannot play courseware: calls from the movies cannot reach the "
      "program, because its file " +
      m_flash->ExtensionFile() +
      " did not load (it may be damaged or of another version). Installing "
      "Tobrin again brings it back.";
  std::fprintf(stderr, "%s: %s\n", ApplicationName().c_str(), problem.c_str());
  m_channelMissing = true;
  ShowMessageBox(GTK_WINDOW(m_window), text::Utf8ToUtf16(problem), MessageIcon::kWarning);
  OnCancel();
}

void CTobrinDlg::SetCaptionStyle(bool on) {
  gtk_window_set_decorated(GTK_WINDOW(m_window), on);
}

void CTobrinDlg::SendSysCommand(std::uint32_t code) {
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

std::optional<std::u16string> CTobrinDlg::QueryCurrentDirectory() {
  if (!m_currentFolder.empty()) return m_currentFolder;
  gchar* here = g_get_current_dir();
  std::optional<std::u16string> directory = m_drives.ToWindowsPath(here);
  if (!directory) directory = text::Utf8ToUtf16(here);
  g_free(here);
  return directory;
}

std::optional<std::string> CTobrinDlg::MovieFile(std::u16string_view path) const {
  std::u16string full(path);
  const bool drivePath = path.size() >= 2 && path[1] == u':';
  if (!m_currentFolder.empty() && !drivePath) {
    if (!path.empty() && (path[0] == u'\\' || path[0] == u'/')) {
      full = m_currentFolder.substr(0, 2) + full;
    } else {
      full = m_currentFolder + (m_currentFolder.back() == u'\\' ? u"" : u"\\") + full;
    }
  }
  auto local = m_drives.ToLocalPath(full);
  if (local && !local->empty() && local->front() != '/') {
    gchar* here = g_get_current_dir();
    local = std::string(here) + "/" + *local;
    g_free(here);
  }
  return local;
}

void CTobrinDlg::PostCommand(std::uint32_t id) {
  struct Posted {
    std::weak_ptr<bool> alive;
    CTobrinDlg* window;
    std::uint32_t id;
  };
  // Idle callbacks of one priority run in the order they were added.
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        auto* posted = static_cast<Posted*>(data);
        if (auto alive = posted->alive.lock(); alive && *alive)
          posted->window->OnCommand(posted->id);
        return G_SOURCE_REMOVE;
      },
      new Posted{m_alive, this, id}, [](gpointer data) { delete static_cast<Posted*>(data); });
}

void CTobrinDlg::OnCommand(std::uint32_t id) {
  if (id != IDC_SKIP) return;
  try {
    OnSkip();
  } catch (const std::exception& error) {
    ReportError(error);
  }
}

void CTobrinDlg::SetReturnValue(std::u16string_view reply) {
  if (CallLog::On()) m_loggedReply = std::u16string(reply);
  if (m_flash) m_flash->SetReturnValue(reply);
}

void CTobrinDlg::OnCall(const char16_t* request) {
  const Clock::time_point start = Clock::now();
  m_loggedReply.reset();
  std::optional<std::string> failure;
  try {
    HandleCallNotification(request, *this);
  } catch (const std::exception& error) {
    failure = error.what();
  }
  if (CallLog::On()) {
    std::u16string_view text(request);
    std::string line = text::Utf16ToUtf8(ParseCallName(text)) + " (arguments " +
                       std::to_string(ArgumentsLength(text)) + " characters) -> " +
                       (m_loggedReply ? text::Utf16ToUtf8(*m_loggedReply) : "no reply") + ", " +
                       Milliseconds(Clock::now() - start);
    if (failure) line += ", failed: " + *failure;
    CallLog::Write("call", line);
  }
  // Shown after the call is logged: the message waits for the user.
  if (failure) ReportError(std::runtime_error(*failure));
}

void CTobrinDlg::ReportError(const std::exception& error) {
  ShowMessageBox(GTK_WINDOW(m_window), text::Utf8ToUtf16(error.what()), MessageIcon::kStop);
}

std::u16string CTobrinDlg::MappedPath(std::u16string_view path) const {
  // Letters of the drive map lead to their folders; whatever it cannot map
  // goes on as the movie wrote it.
  auto local = m_drives.ToLocalPath(path);
  return local ? text::Utf8ToUtf16(*local) : std::u16string(path);
}

void CTobrinDlg::OpenFolder(std::u16string_view path) {
  std::u16string local = MappedPath(path);
  // A file browser cannot show a folder inside a disc image: it shows the
  // folder that holds the image.
  if (flashhost::DiscImage* image = m_discs.ImageOf(text::Utf16ToUtf8(local)).first) {
    gchar* folder = g_path_get_dirname(image->Path().c_str());
    local = text::Utf8ToUtf16(folder);
    g_free(folder);
  }
  if (CallLog::On()) CallLog::Write("folder", text::Utf16ToUtf8(local));
  ::OpenFolder(local, *m_launcher);
}

std::int32_t CTobrinDlg::DownloadFile(std::u16string_view url, std::u16string_view target) {
  const std::u16string local = MappedPath(target);
  TransportLimits limits;
  // The tests' silent servers need not hold a download for a whole minute.
  if (const char* stall = g_getenv("TOBRIN_DOWNLOAD_STALL_SECONDS"); stall && *stall) {
    limits.stall = std::chrono::seconds(std::max(1L, std::atol(stall)));
  }
  const Clock::time_point start = Clock::now();
  m_downloadCancel = std::make_shared<std::atomic<bool>>(m_ended);
  DownloadOutcome outcome =
      RunDownload(GTK_WINDOW(m_window), std::u16string(url), local, limits, m_downloadCancel);
  m_downloadCancel.reset();
  if (CallLog::On()) {
    std::string line = text::Utf16ToUtf8(url) + " -> " + text::Utf16ToUtf8(local) + ": ";
    if (outcome.cancelled) {
      line += "cancelled";
    } else if (outcome.error) {
      try {
        std::rethrow_exception(outcome.error);
      } catch (const std::exception& error) {
        line += std::string("broken connection (") + error.what() + ")";
      } catch (...) {
        line += "failed";
      }
    } else {
      line += "code " + std::to_string(outcome.code);
    }
    line += ", " + std::to_string(outcome.bytes) + " bytes, " + Milliseconds(Clock::now() - start);
    if (outcome.shown) line += ", progress shown";
    CallLog::Write("download", line);
  }
  // A cancelled download ends as a broken connection does, with the earlier
  // target kept, but the user who cancelled it is told nothing.
  if (outcome.cancelled) return kDownloadNoConnection;
  if (outcome.error) std::rethrow_exception(outcome.error);
  return outcome.code;
}
