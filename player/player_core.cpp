/*
 * Carries out the skip command and the window's initialisation through steps the platform's window
 * class supplies. InitPlayer looks for the content drive, then creates the Flash control and loads
 * the first movie into it; later skips walk the playlist from m_nPlaylistPos. RunCommand wraps a
 * skip so that an exception ends as a message to the user.
 */
#include "player/player_core.h"

#include <algorithm>

#include "base/text.h"
#include "player/invalid_argument_error.h"

InvalidArgumentError::InvalidArgumentError()
    : std::runtime_error(text::Utf16ToUtf8(kInvalidArgumentMessage)) {}

PlayerCore::PlayerCore() : m_playlist{std::u16string(kFirstPlaylistEntry)} {}

const std::u16string* PlayerCore::PlaylistEntry(std::int32_t index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= m_playlist.size()) return nullptr;
  return &m_playlist[static_cast<std::size_t>(index)];
}

std::optional<std::int32_t> PlayerCore::FindPlaylistEntry(std::u16string_view name) const {
  auto it = std::find(m_playlist.begin(), m_playlist.end(), name);
  if (it == m_playlist.end()) return std::nullopt;
  return static_cast<std::int32_t>(it - m_playlist.begin());
}

void PlayerCore::OnSkip() {
  // Signed, so that a position of -1 compares below the count and goes on to the throw; against
  // the unsigned size it would seem past the end and be ignored.
  const auto count = static_cast<std::int64_t>(m_playlist.size());
  if (m_nPlaylistPos >= count) return;
  const std::u16string* entry = PlaylistEntry(m_nPlaylistPos);
  if (!entry) throw InvalidArgumentError();
  LoadMovie(*entry);
  // Advanced only after LoadMovie returns, so a throw there leaves the position as it was. With
  // the one built-in entry, 0 becomes 1, equals the count and hides the button.
  ++m_nPlaylistPos;
  if (m_nPlaylistPos == count) HideSkipButton();
}

void PlayerCore::RunCommand(std::uint32_t id) {
  try {
    if (id == IDC_SKIP) OnSkip();
  } catch (const std::exception& error) {
    ReportError(error);
  }
}

void PlayerCore::ReportError(const std::exception& error) {
  ShowErrorMessage(text::Utf8ToUtf16(error.what()));
}

bool PlayerCore::InitPlayer(DriveProbe& drives) {
  SetWindowTitle(kPlayerTitle);
  SetWindowIcons();
  PlaceWindow(NormalPlacement());
  const std::int32_t screenWidth = ScreenWidth();
  const std::int32_t screenHeight = ScreenHeight();

  const std::optional<Start> start = FindStart(drives);
  if (!start) {
    ShowNoContentMessage(kNoContentMessage);
    CancelWindow();
    return false;
  }
  EnterContentDrive(start->drive);
  // Comes before the full-screen and movie steps, which both act on the control.
  CreateFlashControl(ScreenRectInClient(screenWidth, screenHeight, ClientOrigin()));
  EnableFullScreen();
  LoadMovie(start->movie);
  SetCaptionStyle(false);
  SendSysCommand(kScMaximize);
  return true;
}

std::optional<PlayerCore::Start> PlayerCore::FindStart(DriveProbe& drives) {
  const std::optional<char16_t> drive = FindContentDrive(drives);
  if (!drive) return std::nullopt;
  return Start{*drive, IndexPath(*drive)};
}

void PlayerCore::FollowClientSize(std::int32_t clientWidth, std::int32_t clientHeight) {
  // The placement step resizes the window before the control exists.
  if (HasFlashControl()) MoveFlashControl(FlashPlacement(clientWidth, clientHeight));
}
