// The start and end of the process, the same on every platform: the splash,
// the runtime the movies play in, the player window's modal run, and the
// runtime's end. Each platform's application object derives from it and
// supplies the platform steps.
#pragma once

// The result the splash is closed with once the runtime has started.
inline constexpr int kSplashCloseResult = 255;

class AppCore {
 public:
  virtual ~AppCore() = default;

  // The start-up: splash, platform set-up, runtime, then the player window's
  // modal run. When the runtime cannot start, the user has been told and the
  // splash stays up. Always answers that the application does not go on.
  bool RunStartup();
  // The exit step: stops the runtime, whether or not it started.
  void RunExit();

 protected:
  // Puts up the splash, which stays up while the runtime starts. On Windows
  // it runs on a thread of its own and this returns at once; on Linux it is
  // drawn on the main thread before this returns.
  virtual void StartSplash() = 0;
  // The platform's own start-up (common controls and the like).
  virtual void InitPlatform() = 0;
  // Starts the runtime the movies play in. When it cannot, tells the user
  // why and answers false.
  virtual bool StartRuntime() = 0;
  // Ends the runtime if it started and frees what starting it took; a second
  // call does nothing.
  virtual void StopRuntime() = 0;
  // Ends the splash with a result, from this thread, without waiting.
  virtual void CloseSplash(int result) = 0;
  // Builds the player window, runs it modally and destroys it.
  virtual void RunPlayerWindow() = 0;
};
