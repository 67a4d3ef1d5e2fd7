// The application object on Linux: the shared start-up and exit over GTK,
// with Ruffle in place of the Flash runtime image and its host library.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/app_core.h"
#include "base/linux/call_log.h"
#include "disc/linux/disc_files.h"
#include "flashhost/linux/serving/host_files.h"
#include "player/linux/drive_map.h"
#include "player/linux/player_window.h"
#include "splash/linux/splash_screen.h"

// Exit statuses besides 0: the program's own files are missing or broken;
// the command line or the disc it names cannot be used; the web process that
// plays the movies kept dying.
inline constexpr int kExitRuntimeMissing = 1;
inline constexpr int kExitBadArgument = 2;
inline constexpr int kExitPlayerStopped = 3;

class Application : public AppCore {
 public:
  // Writes to `log`, which outlives it.
  explicit Application(calllog::Sink& log);
  ~Application() override;
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Makes the disc at `path` (an image or a folder) the first CD-ROM drive;
  // for a movie, the disc it lies on, or its own folder, with the movie to
  // play first. When it cannot be played, says why on standard error and in
  // a message box and answers false.
  bool UseDisc(const std::string& path);

  int ExitStatus() const { return m_exitStatus; }

 protected:
  // Also makes the player window, unseen, and starts its web process.
  void StartSplash() override;
  void InitPlatform() override {}
  // Ruffle needs no runtime image and starts with the player window's page:
  // what it needs is its own files, and the host page's, checked before the
  // splash (see StartSplash) and told here, over the splash.
  bool StartRuntime() override;
  // The Flash control went with the player window; nothing else is held.
  void StopRuntime() override {}
  // The splash stays up until the player window shows, with its first movie's
  // first frame drawn: Ruffle is still loading when the runtime has started.
  void CloseSplash(int) override {}
  void RunPlayerWindow() override;

 private:
  // Makes the player window, unseen, and starts its web process, once, when
  // the program's files are there.
  void StartPlayer();
  // StartPlayer once the sandbox's trial is over, which the web process's
  // start waits for: meanwhile the main loop runs, and draws the splash.
  void StartPlayerOnceSandboxTried();
  static gboolean OnSandboxCheck(gpointer self);
  // The first of the host's files that is missing; "" when all are there.
  std::string MissingHostFile() const;

  calllog::Sink& m_log;
  flashhost::HostFiles m_files;
  std::string m_dataDir;  // <prefix>/share/tobrin
  DriveMap m_drives;
  disc::DiscFiles m_discs;
  // The movie the user named, played first from the disc put first.
  std::optional<std::string> m_firstMovie;
  SplashScreen m_splash;
  int m_exitStatus = 0;
  std::string m_missingFile;  // as MissingHostFile found it
  // From the runtime's start to the end of its run; goes before the rest.
  std::unique_ptr<PlayerWindow> m_player;
  unsigned m_sandboxCheck = 0;  // until the player is started
};
