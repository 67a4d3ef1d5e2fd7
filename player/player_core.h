// The player window's own state and decisions, the same on every platform:
// the playlist, the value store, the skip command, the initialisation
// sequence and the Flash control's placement. Each platform's player window
// derives from it and supplies the window-system steps (the *Window* and
// *Flash* operations below) and the rest of CallHost.
#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/dispatcher.h"
#include "bridge/global_store.h"
#include "player/drive_scan.h"
#include "player/layout.h"

// The player window's title once it has initialised.
inline constexpr std::u16string_view kPlayerTitle = u"Lirasol";
// Told to the user when no drive holds the content disc.
inline constexpr std::u16string_view kNoContentMessage = u"未找到《Calvenor》";
// The playlist's one entry: a movie path relative to the Flash runtime.
inline constexpr std::u16string_view kFirstPlaylistEntry = u"start";

// CallHost is a virtual base: the Windows player window is a CallHost through
// the call notification's host as well.
class PlayerCore : public virtual CallHost {
 public:
  // The playlist holds kFirstPlaylistEntry, the position is 0, the store empty.
  PlayerCore();

  // The playlist queries.
  std::size_t PlaylistCount() const { return m_playlist.size(); }
  // The entry at an index from 0; nothing outside the playlist.
  const std::u16string* PlaylistEntry(std::int32_t index) const;
  std::optional<std::int32_t> FindPlaylistEntry(std::u16string_view name) const override;
  std::int32_t PlaylistPos() const { return m_nPlaylistPos; }
  void SetPlaylistPos(std::int32_t pos) override { m_nPlaylistPos = pos; }

  void SetGlobal(std::u16string_view argument) override { m_globals.SetGlobal(argument); }
  std::optional<std::u16string> GetGlobal(std::u16string_view key) const override {
    return m_globals.GetGlobal(key);
  }

  // The skip command (IDC_SKIP): loads the entry at the position into layer 0
  // and advances. At or past the end it does nothing; below 0 it throws
  // InvalidArgumentError and changes nothing. Hides the skip button once the
  // position reaches the end.
  void OnSkip();

  // Runs a command posted with PostCommand, once the call that posted it has
  // returned: IDC_SKIP is the skip command; other ids do nothing. What it
  // throws is reported.
  void RunCommand(std::uint32_t id);

  // Tells the user of an error that escaped a handler: its text, stop icon.
  void ReportError(const std::exception& error);

  // Everything the window's initialisation does after the platform's own:
  // title, icons, normal placement, then the content disc. With a disc, the
  // Flash control is created over the whole screen, plays its first movie
  // (kIndexFile unless FindStart says otherwise) and the window is
  // maximised without caption: true. Without one, the user is told, the
  // window is cancelled: false.
  bool InitPlayer(DriveProbe& drives);

  // Follows a size change of the client area: the Flash control covers it,
  // once it exists.
  void FollowClientSize(std::int32_t clientWidth, std::int32_t clientHeight);

 protected:
  // Window-system steps of the platform's player window.
  virtual void SetWindowTitle(std::u16string_view title) = 0;
  // Gives the window its icon, big and small.
  virtual void SetWindowIcons() = 0;
  // Moves the window to a rectangle in screen pixels, without repainting.
  virtual void PlaceWindow(const Rect& screenRect) = 0;
  virtual std::int32_t ScreenWidth() = 0;
  virtual std::int32_t ScreenHeight() = 0;
  // Where the client area's top-left corner is on the screen.
  virtual Point ClientOrigin() = 0;
  // Tells the user (owned by the window, no icon, the application's name as
  // caption) and returns when the user has closed the message.
  virtual void ShowNoContentMessage(std::u16string_view text) = 0;
  // Tells the user (owned by the window, stop icon, the application's name as
  // caption) and returns when the user has closed the message.
  virtual void ShowErrorMessage(std::u16string_view text) = 0;
  virtual void HideSkipButton() = 0;
  // The content drive was found and its first movie is about to play.
  virtual void EnterContentDrive(char16_t /*letter*/) {}
  // The content drive and the movie it starts with: the drive the scan finds
  // (FindContentDrive) and its kIndexFile, unless the platform was given a
  // movie to play first. Nothing when there is no content drive.
  struct Start {
    char16_t drive;
    std::u16string movie;  // a drive path: "E:\\index.swf"
  };
  virtual std::optional<Start> FindStart(DriveProbe& drives);

  // Flash host steps.
  // Creates the Flash control as a child at a rectangle in client coordinates.
  virtual void CreateFlashControl(const Rect& clientRect) = 0;
  virtual bool HasFlashControl() const = 0;
  // Moves the Flash control, in client coordinates, without repainting.
  virtual void MoveFlashControl(const Rect& clientRect) = 0;
  virtual void EnableFullScreen() = 0;
  // Loads a movie into layer 0, replacing what played there.
  virtual void LoadMovie(std::u16string_view path) = 0;

  std::vector<std::u16string> m_playlist;
  std::int32_t m_nPlaylistPos = 0;
  GlobalStore m_globals;
};
