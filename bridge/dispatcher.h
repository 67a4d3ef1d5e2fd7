// Runs the command a movie's call names, through the window that hosts it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Command id that loads the playlist movie at the current position.
inline constexpr std::uint32_t IDC_SKIP = 1001;

// System commands of the player window.
inline constexpr std::uint32_t kScMinimize = 0xF020;
inline constexpr std::uint32_t kScMaximize = 0xF030;
inline constexpr std::uint32_t kScRestore = 0xF120;

// Where "GetFlashFiles" stores what it downloads.
inline constexpr std::u16string_view kDownloadTarget = u"d:/qavo.rar";

// Everything the commands do to the world, implemented by the player window.
class CallHost {
 public:
  virtual ~CallHost() = default;

  // Sets or clears the window's caption; moves and redraws nothing.
  virtual void SetCaptionStyle(bool on) = 0;
  // Performs a system command (kSc*) and returns once it has been processed.
  virtual void SendSysCommand(std::uint32_t code) = 0;
  // Ends the window's modal run with the cancel result.
  virtual void CancelWindow() = 0;
  // The process's current directory, or nothing when it cannot be had.
  virtual std::optional<std::u16string> QueryCurrentDirectory() = 0;
  // Queues a command for the window; it runs after the current call returns.
  virtual void PostCommand(std::uint32_t id) = 0;

  // Index, from 0, of the first playlist entry equal to `name`, if any.
  virtual std::optional<std::int32_t> FindPlaylistEntry(std::u16string_view name) const = 0;
  // Sets the position of the playlist entry the next skip command loads.
  virtual void SetPlaylistPos(std::int32_t pos) = 0;

  virtual void SetGlobal(std::u16string_view argument) = 0;
  virtual std::optional<std::u16string> GetGlobal(std::u16string_view key) const = 0;

  // Shows a path in the system's file browser.
  virtual void OpenFolder(std::u16string_view path) = 0;
  // Downloads a URL into a file; returns a result code (0 or negative).
  // Transport failures are thrown, not returned.
  virtual std::int32_t DownloadFile(std::u16string_view url, std::u16string_view target) = 0;
};

// Runs the first command whose name the call name matches; nothing when none
// does. Returns the call's reply (MakeStringReply's form) for the commands that
// have one; the movie gets null for the others.
std::optional<std::u16string> DispatchCall(std::u16string_view callName, CallHost& host);

// A movie's call from its request to its reply: decodes the call name
// (ParseCallName) and dispatches it. A transport failure of a download is
// thrown on.
std::optional<std::u16string> AnswerCall(std::u16string_view request, CallHost& host);

// The argument of "gotoSWF": the number at the start of the text as the C
// library's atoi reads it, clamped to the 32-bit range.
std::int32_t ParseMovieNumber(std::u16string_view text);
