#include "app/app_core.h"

#include <cstdio>
#include <new>

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

std::unique_ptr<std::uint8_t[]> AppCore::TakeImageBuffer() {
  return std::unique_ptr<std::uint8_t[]>(new (std::nothrow) std::uint8_t[kOcxImageSize]());
}

bool AppCore::LoadRuntimeImage() {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(OcxPath().c_str(), "rb"));
  if (!file) return false;
  m_pOcxImage = TakeImageBuffer();
  if (!m_pOcxImage) return false;
  // One request; a short read hands over what was read.
  const std::size_t size = std::fread(m_pOcxImage.get(), 1, kOcxImageSize, file.get());
  file.reset();
  m_hFlashCode = LoadRuntime(m_pOcxImage.get(), static_cast<std::uint32_t>(size));
  return m_hFlashCode != 0;
}

bool AppCore::LoadFlashRuntime() {
  if (LoadRuntimeImage()) return true;
  ShowLoadFailure(kLoadFailedMessage);
  return false;
}

bool AppCore::RunStartup() {
  StartSplash();
  InitPlatform();
  if (!LoadFlashRuntime()) return false;
  CloseSplash(kSplashCloseResult);
  RunPlayerWindow();
  return false;
}

void AppCore::RunExit() {
  // The runtime goes before the image it was loaded from.
  if (m_hFlashCode != 0) {
    UnloadRuntime(m_hFlashCode);
    m_hFlashCode = 0;
  }
  m_pOcxImage.reset();
}
