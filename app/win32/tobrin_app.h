// The application object of the Windows program.
#pragma once

#include <memory>

#include "app/app_core.h"
#include "bridge/file_services.h"
#include "ui/win32/win_app.h"

class CTobrinApp : public WinApp, public AppCore {
 public:
  CTobrinApp();

  bool InitInstance() override;
  int ExitInstance() override;

 protected:
  void StartSplash() override;
  void InitPlatform() override;
  std::uint32_t LoadRuntime(const std::uint8_t* image, std::uint32_t size) override;
  void UnloadRuntime(std::uint32_t handle) override;
  void CloseSplash(int result) override;
  void RunPlayerWindow() override;
  void ShowLoadFailure(std::u16string_view text) override;

 private:
  // Serves the player window's folder and download commands.
  std::unique_ptr<FileServices> m_files;
};
