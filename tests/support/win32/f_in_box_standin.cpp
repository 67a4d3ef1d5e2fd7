// A stand-in for the Flash host library, for the end-to-end tests only. It
// answers the six operations, writes each with its arguments to a transcript
// and, after each movie load, plays the test's script of movie calls to the
// Flash control's parent, as call notifications.
//
// Environment:
//   STANDIN_TRANSCRIPT  file the transcript is appended to (UTF-8 lines)
//   STANDIN_SCRIPT      script: one call request per line (UTF-8); a line
//                       "---" starts the part played after the next load;
//                       "!null" sends a notification with no request.
//   STANDIN_LOAD_DELAY_MS  how long loading the runtime takes (0 when unset)
//   STANDIN_LOAD_RUN    when set, the load run (standin_load.h) is played
//                       instead of the script
// A runtime image is accepted only when it starts with kAcceptedImage.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/text.h"
#include "base/win32/wide_text.h"
#include "flashhost/win32/f_in_box.h"
#include "tests/support/win32/standin_load.h"
#include "tests/support/win32/utf8.h"

namespace {

constexpr char kAcceptedImage[] = "TOBRIN-TEST-RUNTIME";
constexpr HFPC kRuntimeHandle = 0x5A17;
constexpr UINT kPlayPart = WM_APP + 1;
constexpr UINT kPlayNext = WM_APP + 2;
constexpr wchar_t kClassName[] = L"TobrinFlashStandIn";

HINSTANCE g_module = nullptr;
ATOM g_atom = 0;
int g_loads = 0;
std::deque<std::string> g_pending;  // calls of the part being played
int g_replies = 0;                  // to the call being notified
std::wstring g_reply;
std::wstring g_lastMovie;
int g_liveControls = 0;

std::string Env(const char* name) {
  char value[1024];
  const DWORD n = GetEnvironmentVariableA(name, value, sizeof value);
  return n > 0 && n < sizeof value ? std::string(value, n) : std::string();
}

void Record(const std::string& line) {
  const std::string path = Env("STANDIN_TRANSCRIPT");
  if (path.empty()) return;
  std::ofstream(path, std::ios::app | std::ios::binary) << line << "\n";
}

// The script part played after load number `load` (from 1).
std::deque<std::string> ScriptPart(int load) {
  std::ifstream in(Env("STANDIN_SCRIPT"), std::ios::binary);
  std::deque<std::string> part;
  int current = 1;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line == "---") {
      ++current;
    } else if (current == load && !line.empty()) {
      part.push_back(line);
    }
  }
  return part;
}

// What the test sees of the player window after a call.
void RecordState(HWND flash) {
  HWND parent = GetParent(flash);
  const LONG style = GetWindowLongW(parent, GWL_STYLE);
  RECT client, control;
  GetClientRect(parent, &client);
  GetWindowRect(flash, &control);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&control), 2);
  std::ostringstream line;
  line << "state caption=" << ((style & WS_CAPTION) == WS_CAPTION ? 1 : 0)
       << " maximized=" << (IsZoomed(parent) ? 1 : 0) << " minimized=" << (IsIconic(parent) ? 1 : 0)
       << " fills=" << (EqualRect(&client, &control) ? 1 : 0);
  Record(line.str());
}

// Sends one call notification to the control's parent, as a movie's call.
standin::CallOutcome Notify(HWND flash, LPCWSTR request) {
  FPCNotifyCall record{};
  record.hdr.hwndFrom = flash;
  record.hdr.idFrom = GetDlgCtrlID(flash);
  record.hdr.code = flashhost::kCallNotificationCode;
  record.request = request;
  g_replies = 0;
  standin::CallOutcome outcome;
  outcome.result = SendMessageW(GetParent(flash), WM_NOTIFY, record.hdr.idFrom,
                                reinterpret_cast<LPARAM>(&record));
  outcome.replies = g_replies;
  if (g_replies > 0) outcome.reply = g_reply;
  return outcome;
}

// The runtime takes one reply to a call: more show in the transcript.
std::string Replies(const standin::CallOutcome& outcome) {
  if (outcome.replies == 0) return "no reply";
  if (outcome.replies == 1) return "reply " + Utf8(outcome.reply);
  return std::to_string(outcome.replies) + " replies, the last " + Utf8(outcome.reply);
}

void PlayNext(HWND flash) {
  if (g_pending.empty()) return;
  const std::string call = g_pending.front();
  g_pending.pop_front();
  const std::wstring request = text::ToWide(text::Utf8ToUtf16(call));
  Record("call " + call);
  const standin::CallOutcome outcome = Notify(flash, call == "!null" ? nullptr : request.c_str());
  Record("result " + std::to_string(outcome.result) + " " + Replies(outcome));
  if (IsWindow(flash)) {
    RecordState(flash);
    PostMessageW(flash, kPlayNext, 0, 0);
  }
}

LRESULT CALLBACK FlashProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kPlayPart:
      if (!Env("STANDIN_LOAD_RUN").empty()) {
        standin::StartLoadRun(
            hwnd,
            [](HWND flash, const std::wstring& request) { return Notify(flash, request.c_str()); },
            &Record);
        return 0;
      }
      for (auto& call : ScriptPart(static_cast<int>(wParam))) g_pending.push_back(call);
      PlayNext(hwnd);
      return 0;
    case kPlayNext: PlayNext(hwnd); return 0;
    case standin::kLoadTurn: standin::ContinueLoadRun(hwnd); return 0;
    case WM_NCCREATE: ++g_liveControls; break;
    case WM_NCDESTROY: --g_liveControls; break;
    case WM_PAINT: {
      // A plain picture, so a screenshot shows where the control is.
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(hwnd, &paint);
      RECT client;
      GetClientRect(hwnd, &client);
      HBRUSH brush = CreateSolidBrush(RGB(32, 96, 160));
      FillRect(dc, &client, brush);
      DeleteObject(brush);
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, RGB(255, 255, 255));
      const std::wstring text = L"Flash stand-in: " + g_lastMovie;
      DrawTextW(dc, text.c_str(), -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      EndPaint(hwnd, &paint);
      return 0;
    }
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

extern "C" {

HFPC WINAPI FPC_LoadOCXCodeFromMemory(LPVOID image, DWORD size) {
  Sleep(static_cast<DWORD>(std::atoi(Env("STANDIN_LOAD_DELAY_MS").c_str())));
  const bool accepted = image && size >= std::strlen(kAcceptedImage) &&
                        std::memcmp(image, kAcceptedImage, std::strlen(kAcceptedImage)) == 0;
  Record("FPC_LoadOCXCodeFromMemory " + std::to_string(size) +
         (accepted ? " accepted" : " refused"));
  return accepted ? kRuntimeHandle : 0;
}

BOOL WINAPI FPC_UnloadCode(HFPC runtime) {
  // The test checks the Flash controls are gone by then.
  Record("FPC_UnloadCode " + std::string(runtime == kRuntimeHandle ? "runtime" : "other") +
         (g_liveControls == 0 ? " controls-gone" : " controls-left"));
  return TRUE;
}

ATOM WINAPI FPC_GetClassAtomW(HFPC runtime) {
  Record(std::string("FPC_GetClassAtomW ") + (runtime == kRuntimeHandle ? "runtime" : "other"));
  if (!g_atom) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = &FlashProc;
    wc.hInstance = g_module;
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    wc.lpszClassName = kClassName;
    g_atom = RegisterClassExW(&wc);
  }
  return g_atom;
}

HRESULT WINAPI FPC_EnableFullScreen(HWND, BOOL enable) {
  Record("FPC_EnableFullScreen " + std::to_string(enable));
  return S_OK;
}

HRESULT WINAPI FPC_LoadMovieW(HWND flash, int layer, LPCWSTR path) {
  g_lastMovie = path ? path : L"";
  Record("FPC_LoadMovieW " + std::to_string(layer) + " " + Utf8(g_lastMovie));
  InvalidateRect(flash, nullptr, TRUE);
  // The movie starts calling once the host is back in its message loop.
  PostMessageW(flash, kPlayPart, ++g_loads, 0);
  return S_OK;
}

HRESULT WINAPI FPCSetReturnValueW(HWND, LPCWSTR value) {
  ++g_replies;
  g_reply = value ? value : L"";
  return S_OK;
}

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) g_module = module;
  return TRUE;
}

}  // extern "C"
