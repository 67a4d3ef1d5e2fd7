#include "splash/splash_core.h"

int SplashCore::Run(SplashWindow& window) {
  const std::uintptr_t handle = window.Create();
  if (handle == 0) return kSplashNoResult;

  // Publish the window before looking at the request: a request either sees
  // the window (and wakes it) or is seen here.
  m_window.store(handle);
  std::optional<int> ownResult;
  while (!m_closeRequested.load() && !ownResult) ownResult = window.HandleOneMessage();
  m_window.store(0);
  window.Destroy();

  if (ownResult) return *ownResult;
  return m_requestedResult.load();
}

void SplashCore::RequestClose(int result) {
  if (m_closeRequested.load()) return;
  m_requestedResult.store(result);
  m_closeRequested.store(true);
  if (const std::uintptr_t handle = m_window.load()) m_wake(handle);
}
