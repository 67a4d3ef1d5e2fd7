#include "app/linux/application.h"

#include <fcntl.h>
#include <unistd.h>

#include "player/linux/course_disc.h"
#include "player/linux/player_window.h"
#include "ui/linux/problem_report.h"

namespace {

bool Readable(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  close(fd);
  return true;
}

}  // namespace

Application::Application(flashhost::CallLogSink& log)
    : m_log(log), m_files(flashhost::FindHostFiles()), m_drives(DriveMap::FromSystem()) {
  // The host page's folder is <prefix>/share/tobrin/host.
  m_dataDir = m_files.hostDir.substr(0, m_files.hostDir.rfind('/'));
  m_discs.SetLog(&m_log);
}

bool Application::UseDisc(const std::string& path) {
  CourseDisc disc = OpenCourseDisc(path, m_discs);
  if (disc.folder) {
    m_drives.PutDiscFirst(std::move(*disc.folder));
    return true;
  }
  ReportProblem(nullptr, disc.problem, m_log);
  m_exitStatus = kExitBadArgument;
  return false;
}

void Application::StartSplash() {
  m_splash.Show(m_dataDir + "/splash.png");
}

bool Application::StartRuntime() {
  for (const flashhost::HostFile& file : flashhost::ListHostFiles(m_files)) {
    if (!file.needed || Readable(file.path)) continue;
    ReportProblem(nullptr,
                  "Tobrin cannot play courseware: its file " + file.path +
                      " is missing or cannot be read. Installing Tobrin again brings it back.",
                  m_log);
    m_exitStatus = kExitRuntimeMissing;
    return false;
  }
  return true;
}

void Application::RunPlayerWindow() {
  PlayerWindow window(m_files, m_drives, m_discs, m_dataDir + "/tobrin.png", m_log);
  window.Run();
  switch (window.RunFailure()) {
    case PlayerWindow::Failure::kNone: break;
    case PlayerWindow::Failure::kFilesBroken: m_exitStatus = kExitRuntimeMissing; break;
    case PlayerWindow::Failure::kWebProcessLost: m_exitStatus = kExitPlayerStopped; break;
  }
}
