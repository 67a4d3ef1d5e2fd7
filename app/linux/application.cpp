#include "app/linux/application.h"

#include <fcntl.h>
#include <unistd.h>

#include "base/linux/startup_marks.h"
#include "base/linux/translation.h"
#include "flashhost/linux/web_process/web_process_setup.h"
#include "player/linux/course_disc.h"
#include "ui/linux/problem_report.h"

namespace {

// How often the main loop looks whether the sandbox's trial is over: a
// small part of the tenths of a second the trial takes.
constexpr guint kSandboxCheckMs = 5;

bool Readable(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  close(fd);
  return true;
}

}  // namespace

Application::Application(calllog::Sink& log)
    : m_log(log), m_files(flashhost::FindHostFiles()), m_drives(DriveMap::FromSystem()) {
  // The host page's folder is <prefix>/share/tobrin/host.
  m_dataDir = m_files.hostDir.substr(0, m_files.hostDir.rfind('/'));
  m_discs.SetLog(&m_log);
}

bool Application::UseDisc(const std::string& path) {
  CourseDisc disc = OpenCourseDisc(path, m_discs);
  if (disc.folder) {
    m_drives.PutDiscFirst(std::move(*disc.folder));
    m_firstMovie = std::move(disc.firstMovie);
    return true;
  }
  ReportProblem(nullptr, disc.problem, m_log);
  m_exitStatus = kExitBadArgument;
  return false;
}

Application::~Application() {
  if (m_sandboxCheck) g_source_remove(m_sandboxCheck);
}

void Application::StartSplash() {
  // The web process takes seconds to start and load Ruffle, and how it
  // starts waits for the sandbox's trial (see PrepareWebProcessEnvironment);
  // making the web view takes the main loop for a good part of a second. So
  // the splash is drawn first, which takes milliseconds, and the page asked
  // for as soon as the trial is over: the web process starts while the
  // splash shows and the disc is searched. Without the program's files there
  // is no page.
  m_missingFile = MissingHostFile();
  m_splash.Show(m_dataDir + "/splash.png");
  MarkStartup("splash-mapped");
  // Ended early, the splash gives way to the player window at once.
  m_splash.SetUserEndHandler([this] {
    if (m_player) m_player->ShowNow();
  });
  m_splash.WaitUntilDrawn();
  StartPlayerOnceSandboxTried();
}

void Application::StartPlayerOnceSandboxTried() {
  if (m_player || !m_missingFile.empty() || m_sandboxCheck) return;
  if (flashhost::SandboxTried()) {
    StartPlayer();
    return;
  }
  m_sandboxCheck = g_timeout_add(kSandboxCheckMs, &Application::OnSandboxCheck, this);
}

gboolean Application::OnSandboxCheck(gpointer data) {
  auto* self = static_cast<Application*>(data);
  if (!flashhost::SandboxTried()) return G_SOURCE_CONTINUE;
  self->m_sandboxCheck = 0;
  self->StartPlayer();
  return G_SOURCE_REMOVE;
}

void Application::StartPlayer() {
  if (m_sandboxCheck) {
    g_source_remove(m_sandboxCheck);
    m_sandboxCheck = 0;
  }
  if (m_player || !m_missingFile.empty()) return;
  m_player =
      std::make_unique<PlayerWindow>(m_files, m_drives, m_discs, m_dataDir + "/tobrin.png", m_log);
  if (m_firstMovie) m_player->SetFirstMovie(*m_firstMovie);
  m_player->SetSplashEnd([this] { m_splash.Close(kSplashCloseResult); });
  m_player->StartFlashControl();
}

std::string Application::MissingHostFile() const {
  for (const flashhost::HostFile& file : flashhost::ListHostFiles(m_files)) {
    if (file.needed && !Readable(file.path)) return file.path;
  }
  return "";
}

bool Application::StartRuntime() {
  if (!m_missingFile.empty()) {
    ReportProblem(nullptr,
                  Formatted(Translated("Tobrin cannot play courseware: its file %s is missing or "
                                       "cannot be read. Installing Tobrin again brings it back."),
                            m_missingFile.c_str()),
                  m_log);
    m_exitStatus = kExitRuntimeMissing;
    return false;
  }
  m_splash.WaitUntilDrawn();
  return true;
}

void Application::RunPlayerWindow() {
  // The splash is drawn: the player waits for the sandbox's trial, if it must.
  StartPlayer();
  m_player->Run();
  switch (m_player->RunFailure()) {
    case PlayerWindow::Failure::kNone: break;
    case PlayerWindow::Failure::kFilesBroken: m_exitStatus = kExitRuntimeMissing; break;
    case PlayerWindow::Failure::kWebProcessLost: m_exitStatus = kExitPlayerStopped; break;
  }
  m_player.reset();
}
