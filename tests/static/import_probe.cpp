// Calls each Flash host operation once, so the linker must resolve all six
// through the import library. Never run.
#include "flashhost/win32/f_in_box.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  HFPC runtime = FPC_LoadOCXCodeFromMemory(nullptr, 0);
  HWND flash = nullptr;
  FPC_GetClassAtomW(runtime);
  FPC_EnableFullScreen(flash, TRUE);
  FPC_LoadMovieW(flash, 0, L"index.swf");
  FPCSetReturnValueW(flash, L"<string></string>");
  FPC_UnloadCode(runtime);
  return 0;
}
