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

void SplashCore::Shown(std::uintptr_t window) {
  m_window.store(window);
  if (m_closeRequested.load() && m_window.exchange(0) != 0) m_wake(window);
}

void SplashCore::RequestClose(int result) {
  if (m_closeRequested.load()) return;
  m_requestedResult.store(result);
  m_closeRequested.store(true);
  // Taken, so that the window is woken once.
  if (const std::uintptr_t handle = m_window.exchange(0)) m_wake(handle);
}
