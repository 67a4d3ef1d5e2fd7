#include "app/linux/application.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "base/program_name.h"
#include "base/text.h"
#include "player/linux/course_disc.h"
#include "player/linux/player_window.h"
#include "ui/linux/message_box.h"

namespace {

bool Readable(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  close(fd);
  return true;
}

// Ruffle's module is named after its content hash: any one will do.
std::string FindRuffleModule(const std::string& ruffleDir) {
  std::string found = ruffleDir + "/*.wasm";
  if (GDir* dir = g_dir_open(ruffleDir.c_str(), 0, nullptr)) {
    while (const gchar* name = g_dir_read_name(dir)) {
      if (g_str_has_suffix(name, ".wasm")) {
        found = ruffleDir + "/" + name;
        break;
      }
    }
    g_dir_close(dir);
  }
  return found;
}

}  // namespace

Application::Application() : m_files(flashhost::FindHostFiles()), m_drives(DriveMap::FromSystem()) {
  // The host page's folder is <prefix>/share/tobrin/host.
  m_dataDir = m_files.hostDir.substr(0, m_files.hostDir.rfind('/'));
}

bool Application::UseDisc(const std::string& path) {
  CourseDisc disc = OpenCourseDisc(path, m_discs);
  if (disc.folder) {
    m_drives.PutDiscFirst(std::move(*disc.folder));
    return true;
  }
  std::fprintf(stderr, "%s: %s\n", text::Utf16ToUtf8(ProgramName()).c_str(), disc.problem.c_str());
  ShowMessageBox(nullptr, text::Utf8ToUtf16(disc.problem), MessageIcon::kWarning);
  m_exitStatus = kExitBadArgument;
  return false;
}

void Application::StartSplash() {
  m_splash.Show(m_dataDir + "/splash.png");
}

bool Application::StartRuntime() {
  const std::vector<std::string> needed = {
      m_files.hostDir + "/host.html",
      m_files.hostDir + "/host.js",
      m_files.ruffleDir + "/ruffle.js",
      FindRuffleModule(m_files.ruffleDir),
      m_files.extensionDir + "/libtobrin-calls.so",
  };
  for (const std::string& file : needed) {
    if (Readable(file)) continue;
    std::string problem = "Tobrin cannot play courseware: its file " + file +
                          " is missing or cannot be read. Installing Tobrin again brings it back.";
    std::fprintf(stderr, "%s: %s\n", text::Utf16ToUtf8(ProgramName()).c_str(), problem.c_str());
    ShowMessageBox(nullptr, text::Utf8ToUtf16(problem), MessageIcon::kWarning);
    m_exitStatus = kExitRuntimeMissing;
    return false;
  }
  return true;
}

void Application::RunPlayerWindow() {
  PlayerWindow window(m_files, m_drives, m_discs, m_dataDir + "/tobrin.png");
  window.Run();
  switch (window.RunFailure()) {
    case PlayerWindow::Failure::kNone: break;
    case PlayerWindow::Failure::kFilesBroken: m_exitStatus = kExitRuntimeMissing; break;
    case PlayerWindow::Failure::kWebProcessLost: m_exitStatus = kExitPlayerStopped; break;
  }
}
