// The application object on Linux: the shared start-up and exit over GTK,
// with the Flash host of our own in place of the Flash host library.
#pragma once

#include <string>

#include "app/app_core.h"
#include "flashhost/linux/flash_control.h"
#include "splash/linux/start_bmp_dlg.h"

class CTobrinApp : public AppCore {
 public:
  CTobrinApp();

 protected:
  void StartSplash() override;
  void InitPlatform() override {}
  // Ruffle needs no runtime image: any image, even an empty one, loads.
  std::uint32_t LoadRuntime(const std::uint8_t* image, std::uint32_t size) override;
  // The Flash control went with the player window; nothing else is held.
  void UnloadRuntime(std::uint32_t) override {}
  void CloseSplash(int result) override { m_splash.Close(result); }
  void RunPlayerWindow() override;
  void ShowLoadFailure(std::u16string_view text) override;

 private:
  flashhost::HostFiles m_files;
  std::string m_dataDir;  // <prefix>/share/tobrin
  StartBmpDlg m_splash;
};
