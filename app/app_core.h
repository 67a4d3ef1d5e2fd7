// The start and end of the process, the same on every platform: the splash,
// the Flash runtime image, the player window's modal run, and the release of
// the runtime. Each platform's application object derives from it and
// supplies the platform steps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// The runtime image, read by this relative name from the current directory.
inline constexpr char kOcxFileName[] = "Flash11.ocx";
// The image buffer: 20 MiB, one piece, taken once.
inline constexpr std::size_t kOcxImageSize = 20 * 1024 * 1024;
// Told to the user when the runtime cannot be loaded, for either cause.
inline constexpr std::u16string_view kLoadFailedMessage = u"FPC_LoadOCXCodeFromMemory() failed";
// The result the splash is closed with once the runtime is loaded.
inline constexpr int kSplashCloseResult = 255;

class AppCore {
 public:
  virtual ~AppCore() = default;

  // The start-up: splash, platform set-up, runtime image, runtime, then the
  // player window's modal run. On failure the user is told and the splash
  // stays up. Always answers that the application does not go on.
  bool RunStartup();
  // The exit step: unloads the runtime (once, only if loaded), then frees the
  // image buffer.
  void RunExit();

  // The runtime handle; 0 while none is loaded.
  std::uint32_t m_hFlashCode = 0;
  // The runtime image buffer (kOcxImageSize bytes); null while none is held.
  std::unique_ptr<std::uint8_t[]> m_pOcxImage;

 protected:
  // Starts the splash on its own thread; returns at once.
  virtual void StartSplash() = 0;
  // The platform's own start-up (common controls and the like).
  virtual void InitPlatform() = 0;
  // The Flash host library's load and unload of the runtime.
  virtual std::uint32_t LoadRuntime(const std::uint8_t* image, std::uint32_t size) = 0;
  virtual void UnloadRuntime(std::uint32_t handle) = 0;
  // Ends the splash with a result, from this thread, without waiting.
  virtual void CloseSplash(int result) = 0;
  // Builds the player window, runs it modally and destroys it.
  virtual void RunPlayerWindow() = 0;
  // A message box without owner, warning icon, the application's name as
  // caption; returns when the user has closed it.
  virtual void ShowLoadFailure(std::u16string_view text) = 0;

  // Loads the Flash runtime: reads its image and hands it to LoadRuntime,
  // telling the user on failure. False when it could not be loaded.
  virtual bool LoadFlashRuntime();

  // The image buffer, zero-filled; null when it cannot be had.
  virtual std::unique_ptr<std::uint8_t[]> TakeImageBuffer();
  // Where the runtime image is read from.
  virtual std::string OcxPath() const { return kOcxFileName; }

 private:
  bool LoadRuntimeImage();
};
