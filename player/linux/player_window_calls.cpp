// The Flash control in the player window, and the movies' calls it hands
// over.
#include <glib.h>

#include <chrono>
#include <stdexcept>

#include "base/linux/main_loop.h"
#include "base/linux/translation.h"
#include "base/text.h"
#include "bridge/dispatcher.h"
#include "flashhost/linux/restart_policy.h"
#include "player/linux/call_log_lines.h"
#include "player/linux/movie_file.h"
#include "player/linux/player_window.h"
#include "ui/linux/message_box.h"
#include "ui/linux/monitor.h"
#include "ui/linux/problem_report.h"

namespace {

// A span as the user reads it: "a minute", "90 seconds".
std::string InWords(std::chrono::seconds span) {
  if (span == std::chrono::minutes(1)) return Translated("a minute");
  const auto seconds = static_cast<unsigned long>(span.count());
  return Formatted(TranslatedCount("%lu second", "%lu seconds", seconds), seconds);
}

}  // namespace

void PlayerWindow::StartFlashControl() {
  std::vector<flashhost::ServedDisc> discs;
  for (const MappedDrive& drive : m_drives.CdRomDrives())
    discs.push_back({drive.letter, drive.folder});
  flashhost::FlashControlOptions options;
  options.logConsole = m_log.IsEnabled();
  m_flash = std::make_unique<flashhost::FlashControl>(
      m_hostFiles, m_discs, std::move(discs),
      [this](std::u16string_view path) { return LocalMovieFile(path); },
      [this](std::u16string_view request) { return HandleCall(request); }, m_log, options);
  m_flash->SetChannelMissingHandler([this] { EndForMissingChannel(); });
  m_flash->SetPageFailedHandler([this](const std::string& why) { EndForFailedPage(why); });
  m_flash->SetWebProcessLostHandler([this](const std::string& why) { EndForLostWebProcess(why); });
  m_flash->SetFirstFrameHandler([this] { ShowNow(); });
  // Said beside the movie, which plays on, outside the web view's handler.
  m_flash->SetNothingOpensHandler([this](const std::string& text) {
    mainloop::Post(m_alive, [this, text] {
      ShowMessageBox(GTK_WINDOW(m_window), text::Utf8ToUtf16(text), MessageIcon::kWarning, m_log);
    });
  });
  m_flashWidget = m_flash->Widget();
  // The control will cover the screen (see CreateFlashControl): Ruffle starts
  // at that size rather than be resized once the window shows.
  GdkRectangle screen{0, 0, 0, 0};
  if (GdkMonitor* monitor = PrimaryMonitor()) gdk_monitor_get_geometry(monitor, &screen);
  if (screen.width > 0 && screen.height > 0)
    gtk_widget_set_size_request(m_flashWidget, screen.width, screen.height);
  if (!m_holder) m_holder = gtk_offscreen_window_new();
  gtk_container_add(GTK_CONTAINER(m_holder), m_flashWidget);
  gtk_widget_show_all(m_holder);
}

void PlayerWindow::CreateFlashControl(const Rect& clientRect) {
  // Made with the runtime's start: here it only takes its place.
  m_flashRect = clientRect;
  m_flashPlaced = true;
  gtk_widget_set_size_request(m_flashWidget, clientRect.Width(), clientRect.Height());
}

void PlayerWindow::MoveFlashControl(const Rect& clientRect) {
  // Only real changes: each one makes the layout allocate again.
  if (clientRect == m_flashRect) return;
  m_flashRect = clientRect;
  if (m_shown)
    gtk_layout_move(GTK_LAYOUT(m_client), m_flashWidget, clientRect.left, clientRect.top);
  gtk_widget_set_size_request(m_flashWidget, clientRect.Width(), clientRect.Height());
}

void PlayerWindow::EnableFullScreen() {
  m_flash->EnableFullScreen(true);
}

void PlayerWindow::LoadMovie(std::u16string_view path) {
  if (m_log.IsEnabled()) {
    auto file = LocalMovieFile(path);
    m_log.Write("load", text::Utf16ToUtf8(path) + " -> " + (file ? *file : "not found"));
  }
  if (m_flash) m_flash->LoadMovie(0, path);
}

std::optional<std::string> PlayerWindow::LocalMovieFile(std::u16string_view path) const {
  return MovieFile(m_drives, m_currentFolder, path);
}

void PlayerWindow::EndForMissingChannel() {
  // Movies would play, and every call of theirs would quietly come to
  // nothing: the user is told, and the program ends.
  EndFor(Failure::kFilesBroken,
         Formatted(Translated("Tobrin cannot play courseware: calls from the movies cannot reach "
                              "the program, because its file %s did not load (it may be damaged "
                              "or of another version). Installing Tobrin again brings it back."),
                   m_flash->ExtensionFile().c_str()));
}

void PlayerWindow::EndForFailedPage(const std::string& why) {
  EndFor(Failure::kFilesBroken,
         Formatted(Translated("Tobrin cannot play courseware: its page %s cannot be loaded (%s). "
                              "Installing Tobrin again brings it back."),
                   m_flash->PageFile().c_str(), why.c_str()));
}

void PlayerWindow::EndForLostWebProcess(const std::string& why) {
  // The player starts its web process again after a crash; this one keeps
  // dying, and would take the course with it each time.
  const auto ends = static_cast<unsigned long>(flashhost::kCrashesToGiveUp);
  EndFor(Failure::kWebProcessLost,
         Formatted(TranslatedCount("Tobrin has stopped playing the course: the process that "
                                   "plays its movies ended %lu time within %s, the last time "
                                   "because %s. Start Tobrin again to go on.",
                                   "Tobrin has stopped playing the course: the process that "
                                   "plays its movies ended %lu times within %s, the last time "
                                   "because %s. Start Tobrin again to go on.",
                                   ends),
                   ends, InWords(flashhost::kCrashWindow).c_str(), why.c_str()));
}

void PlayerWindow::EndFor(Failure failure, const std::string& problem) {
  m_failure = failure;
  // Nothing plays: the splash goes, and the window stays unseen.
  EndSplash();
  ReportProblem(m_shown ? GTK_WINDOW(m_window) : nullptr, problem, m_log);
  Close();
}

std::optional<std::u16string> PlayerWindow::QueryCurrentDirectory() {
  if (!m_currentFolder.empty()) return m_currentFolder;
  gchar* here = g_get_current_dir();
  std::optional<std::u16string> directory = m_drives.ToWindowsPath(here);
  if (!directory) directory = text::Utf8ToUtf16(here);
  g_free(here);
  return directory;
}

void PlayerWindow::PostCommand(std::uint32_t id) {
  mainloop::Post(m_alive, [this, id] { RunCommand(id); });
}

std::optional<std::u16string> PlayerWindow::HandleCall(std::u16string_view request) {
  const auto start = std::chrono::steady_clock::now();
  std::optional<std::u16string> reply;
  std::optional<std::string> failure;
  try {
    reply = AnswerCall(request, *this);
  } catch (const std::exception& error) {
    failure = error.what();
  }
  if (m_log.IsEnabled()) {
    m_log.Write("call",
                CallLogLine(request, reply, std::chrono::steady_clock::now() - start, failure));
  }
  // Reported after the call is logged: the message waits for the user.
  if (failure) ReportError(std::runtime_error(*failure));
  return reply;
}
