// The application object of the Windows program: the shared start-up and
// exit over the Flash host library, which runs the Flash runtime from its
// image in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "app/app_core.h"
#include "bridge/files/file_services.h"
#include "ui/win32/win_app.h"

// The runtime image, read by this relative name from the current directory.
inline constexpr char kOcxFileName[] = "Flash11.ocx";
// The image buffer: 20 MiB, one piece, taken once.
inline constexpr std::size_t kOcxImageSize = 20 * 1024 * 1024;
// Told to the user when the runtime cannot be loaded, for either cause.
inline constexpr std::u16string_view kLoadFailedMessage = u"FPC_LoadOCXCodeFromMemory() failed";

class CTobrinApp : public WinApp, public AppCore {
 public:
  CTobrinApp();

  bool InitInstance() override;
  int ExitInstance() override;

 protected:
  void StartSplash() override;
  void InitPlatform() override;
  // Reads the runtime image and has the library load the runtime from it;
  // when either fails, shows kLoadFailedMessage.
  bool StartRuntime() override;
  // Unloads the runtime (once, only if loaded), then frees the image.
  void StopRuntime() override;
  void CloseSplash(int result) override;
  void RunPlayerWindow() override;
  // A message box without owner, warning icon, the application's name as
  // caption; returns when the user has closed it.
  virtual void ShowLoadFailure(std::u16string_view text);

  // The runtime handle; 0 while none is loaded.
  std::uint32_t m_hFlashCode = 0;
  // The runtime image buffer (kOcxImageSize bytes); null while none is held.
  std::unique_ptr<std::uint8_t[]> m_pOcxImage;

 private:
  // Serves the player window's folder and download commands.
  std::unique_ptr<FileServices> m_files;
};
