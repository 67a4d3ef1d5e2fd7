// The splash window's life, the same on every platform: it ends when the main
// thread asks, whenever that request comes (before the window exists, while it
// is built, or while it is shown), or when the user ends it first. On Windows
// it runs on a thread of its own; on Linux the main thread's loop draws it.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

// The result of a splash that was never built, or ended without a result.
inline constexpr int kSplashNoResult = -1;
// The results of a splash the user ended, with Enter and Escape, as a
// dialog's keys give them.
inline constexpr int kSplashEnterResult = 1;
inline constexpr int kSplashEscapeResult = 2;

// The window-system steps of the splash, all on the splash thread.
class SplashWindow {
 public:
  virtual ~SplashWindow() = default;

  // Builds the window, hidden; its handle, or 0 when it cannot be built.
  virtual std::uintptr_t Create() = 0;
  // Waits for and handles one message; shows the window at the first idle
  // moment. Gives the window's own end result once the user has ended it
  // (Enter, Escape), nothing otherwise.
  virtual std::optional<int> HandleOneMessage() = 0;
  // Hides and destroys the window.
  virtual void Destroy() = 0;
};

class SplashCore {
 public:
  // `wake` makes the window see a close request: on a splash thread it posts
  // the window an empty message, so that the thread's message wait returns
  // (it may be called from any thread); on the main thread's loop it
  // destroys the window.
  using WakeFunction = void (*)(std::uintptr_t window);
  explicit SplashCore(WakeFunction wake) : m_wake(wake) {}

  // The splash thread's body: builds the window, runs it until a close
  // request or the user ends it, destroys it, and returns the request's
  // result, the window's own, or kSplashNoResult. A request that came before
  // the window was built ends it unseen.
  int Run(SplashWindow& window);

  // For a splash the main thread's own loop draws, which runs no Run: the
  // window is up, and the close request wakes it from now on.
  void Shown(std::uintptr_t window);

  // Ends the splash with a result; callable from any thread, at any time, and
  // returns at once. After the splash has ended it does nothing.
  void RequestClose(int result);

 private:
  WakeFunction m_wake;
  // Set by the close request; the splash thread checks it once the window is
  // built and after every message.
  std::atomic<bool> m_closeRequested{false};
  std::atomic<int> m_requestedResult{kSplashNoResult};
  // The window while it exists; 0 otherwise.
  std::atomic<std::uintptr_t> m_window{0};
};
