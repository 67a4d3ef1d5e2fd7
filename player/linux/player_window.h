// The player window on Linux: a GTK window over the shared player logic,
// holding the Flash control (a web view playing Ruffle) and answering the
// movie's calls.
#pragma once

#include <gtk/gtk.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/linux/call_log.h"
#include "base/linux/main_loop.h"
#include "flashhost/linux/flash_control.h"
#include "player/linux/drive_map.h"
#include "player/linux/drive_mapped_files.h"
#include "player/player_core.h"

// How long the window waits for its first movie's first frame before it
// shows anyway.
inline constexpr unsigned kFirstFrameWaitSeconds = 30;

class PlayerWindow : public PlayerCore {
 public:
  // `iconPath`: the program's icon, a picture file GDK can read. `discs`
  // holds the disc images of the drive map and outlives the window, as
  // does `log`.
  PlayerWindow(flashhost::HostFiles files, DriveMap drives, disc::DiscFiles& discs,
               const std::string& iconPath, calllog::Sink& log);
  ~PlayerWindow() override;
  PlayerWindow(const PlayerWindow&) = delete;
  PlayerWindow& operator=(const PlayerWindow&) = delete;

  // Makes the Flash control, whose web process starts now and loads Ruffle
  // out of sight while the disc is searched. Run makes it when this was not
  // called.
  void StartFlashControl();
  // The disc put first in the drive map starts with its movie at `path`
  // ("lessons/Child.SWF", below its top folder) rather than its index movie,
  // whether or not it holds a course: the user named that movie.
  void SetFirstMovie(std::string path) { m_firstMovie = std::move(path); }
  // Called once, when the splash is to go: the window shows, or the user is
  // told why nothing plays.
  void SetSplashEnd(std::function<void()> endSplash) { m_endSplash = std::move(endSplash); }
  // Builds the window, finds the disc and plays it until the window is
  // closed. The window shows once its first movie's first frame has been
  // drawn, or at once after ShowNow.
  void Run();
  // The window shows as soon as it plays, with whatever the control has
  // drawn: the user ended the splash.
  void ShowNow();
  // Ends the run: the close box, Escape, "flashClose".
  void Close();

  // Ends the running player window's run as Close does, now or, when none
  // runs yet, as soon as one starts. Safe to call from the main loop at any
  // time (a signal's handler).
  static void EndRun();

  // Why the player could not play, when it could not.
  enum class Failure {
    kNone,
    kFilesBroken,     // its own files: its page or the movies' calls cannot reach it
    kWebProcessLost,  // the web process that plays the movies kept dying
  };
  Failure RunFailure() const { return m_failure; }

  // CallHost: the window operations.
  void SetCaptionStyle(bool on) override;
  void SendSysCommand(std::uint32_t code) override;
  void CancelWindow() override { Close(); }
  std::optional<std::u16string> QueryCurrentDirectory() override;
  void PostCommand(std::uint32_t id) override;
  void OpenFolder(std::u16string_view path) override;
  std::int32_t DownloadFile(std::u16string_view url, std::u16string_view target) override;

 protected:
  void SetWindowTitle(std::u16string_view title) override;
  void SetWindowIcons() override;
  void PlaceWindow(const Rect& screenRect) override;
  std::int32_t ScreenWidth() override;
  std::int32_t ScreenHeight() override;
  Point ClientOrigin() override;
  // Then offers to choose the disc: a folder or an image.
  void ShowNoContentMessage(std::u16string_view text) override;
  void ShowErrorMessage(std::u16string_view text) override;
  // The disc's root becomes the current folder, as autorun makes it.
  void EnterContentDrive(char16_t letter) override;
  // The first CD-ROM drive and the movie the user named, when one was.
  std::optional<Start> FindStart(DriveProbe& drives) override;
  // There is no skip button on Linux: nothing ever showed it anyway.
  void HideSkipButton() override {}

  void CreateFlashControl(const Rect& clientRect) override;
  bool HasFlashControl() const override { return m_flashPlaced; }
  void MoveFlashControl(const Rect& clientRect) override;
  void EnableFullScreen() override;
  void LoadMovie(std::u16string_view path) override;

 private:
  // Finds the disc and starts its index movie; while none is found, the
  // disc the user chooses instead. False when the user chose none.
  bool StartPlaying();
  // Puts the control into the window and shows it, once.
  void ShowWindow();
  void EndSplash();
  // A movie's call, as the Flash control hands it over; returns its reply.
  // What the call throws is reported here, and the movie gets null.
  std::optional<std::u16string> HandleCall(std::u16string_view request);
  // The Flash control cannot play: the user is told why, the run ends.
  void EndForMissingChannel();
  void EndForFailedPage(const std::string& why);
  void EndForLostWebProcess(const std::string& why);
  void EndFor(Failure failure, const std::string& problem);
  // The local file of a movie path, from the current folder.
  std::optional<std::string> LocalMovieFile(std::u16string_view path) const;
  // libcurl with the download limits, the program's name as user agent.
  static std::unique_ptr<CurlTransport> MakeDownloadTransport();

  static gboolean HandleDelete(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean HandleKeyPress(GtkWidget*, GdkEventKey* event, gpointer self);
  static void HandleSizeAllocate(GtkWidget*, GdkRectangle* allocation, gpointer self);
  static gboolean HandleWindowState(GtkWidget*, GdkEventWindowState* event, gpointer self);
  void FollowClientArea();

  flashhost::HostFiles m_hostFiles;
  DriveMap m_drives;
  disc::DiscFiles& m_discs;
  calllog::Sink& m_log;
  // The current folder as a Windows path ("E:\\" once the disc plays); empty
  // until then, when the process's own stands in.
  std::u16string m_currentFolder;
  // The disc the user chose after none was found, to be scanned for next.
  std::optional<std::string> m_chosenDisc;
  // The movie the user named, below the first CD-ROM drive's folder.
  std::optional<std::string> m_firstMovie;
  DriveMappedFiles m_files;
  GdkPixbuf* m_icon = nullptr;
  GtkWidget* m_window = nullptr;
  GtkWidget* m_client = nullptr;  // the client area: a layout holding the control
  std::unique_ptr<flashhost::FlashControl> m_flash;
  GtkWidget* m_flashWidget = nullptr;
  // Holds the control until the window shows: WebKit lets a page draw only
  // while its view is mapped, and an offscreen window maps nothing on the
  // screen.
  GtkWidget* m_holder = nullptr;
  bool m_flashPlaced = false;  // the player logic has placed the control
  bool m_playing = false;      // the run's main loop runs
  bool m_showWanted = false;   // a first frame was drawn, or the user ended the splash
  bool m_shown = false;
  unsigned m_showAnyway = 0;  // shows a window whose first frame never came
  std::function<void()> m_endSplash;
  Rect m_flashRect;
  Point m_clientSize;
  bool m_sizeFollowPending = false;
  bool m_minimised = false;
  GMainLoop* m_loop = nullptr;
  bool m_ended = false;
  Failure m_failure = Failure::kNone;
  // Set to end the download under way.
  std::shared_ptr<std::atomic<bool>> m_downloadCancel;
  // The window whose run EndRun ends.
  static PlayerWindow* s_running;
  static bool s_endRequested;
  // Work posted to the main loop (commands, following the size) dies with
  // the window.
  mainloop::Token m_alive = mainloop::NewToken();
};
