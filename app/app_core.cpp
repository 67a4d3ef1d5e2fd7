/*
 * Fixes the order of the platform steps that derived classes supply.
 */
#include "app/app_core.h"

bool AppCore::RunStartup() {
  StartSplash();
  InitPlatform();
  if (!StartRuntime()) return false;
  CloseSplash(kSplashCloseResult);
  RunPlayerWindow();
  return false;
}

void AppCore::RunExit() {
  StopRuntime();
}
