// The six operations this program uses of the Flash host library f_in_box.dll,
// and the record of its call notification. Declared from what the program
// relies on; every other part of the library is unused.
#pragma once

#include <windows.h>

#include "flashhost/call_notification_codes.h"

// Opaque runtime handle; 0 means none.
typedef DWORD HFPC;

// Record sent with WM_NOTIFY, code kCallNotificationCode, when a movie calls
// the host. `request` is the call request text, valid while the handler runs;
// null counts as empty.
struct FPCNotifyCall {
  NMHDR hdr;
  LPCWSTR request;
};

extern "C" {
// Loads the Flash runtime from an image in memory; 0 on failure. The image
// must stay allocated until FPC_UnloadCode has returned.
HFPC WINAPI FPC_LoadOCXCodeFromMemory(LPVOID image, DWORD size);
// Releases a runtime loaded by FPC_LoadOCXCodeFromMemory.
BOOL WINAPI FPC_UnloadCode(HFPC runtime);
// Window class whose child windows are Flash controls.
ATOM WINAPI FPC_GetClassAtomW(HFPC runtime);
// Allows or forbids the movie to switch to full screen.
HRESULT WINAPI FPC_EnableFullScreen(HWND flash, BOOL enable);
// Loads a movie into a layer of the Flash control, replacing what it held.
HRESULT WINAPI FPC_LoadMovieW(HWND flash, int layer, LPCWSTR path);
// Sets the result of the movie's pending call.
HRESULT WINAPI FPCSetReturnValueW(HWND flash, LPCWSTR value);
}
