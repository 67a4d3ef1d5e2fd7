// The end-to-end tests' eyes and hands on the running program, from outside
// it: finds its windows with EnumWindows and reports what a user would see.
//
//   tobrin_probe box TIMEOUT_MS     waits for a message box, prints its
//                                   caption, text, icon and owner, presses
//                                   its button and waits until it is gone
//   tobrin_probe player TIMEOUT_MS  waits for the player window to settle and
//                                   prints its title, frame and Flash control
//   tobrin_probe splash TIMEOUT_MS  waits for the splash window and prints
//                                   whether it is centred on the work area
//                                   and the size of its picture
//   tobrin_probe close TIMEOUT_MS   closes the player window as its close box
//                                   does
// Exit status 0 on success, 2 on timeout.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/win32/utf8.h"

namespace {

constexpr wchar_t kPlayerTitle[] = L"Lirasol";

void Print(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

std::wstring Text(HWND hwnd) {
  wchar_t buffer[1024];
  const int n = GetWindowTextW(hwnd, buffer, 1024);
  return std::wstring(buffer, n > 0 ? n : 0);
}

std::wstring ClassOf(HWND hwnd) {
  wchar_t buffer[256];
  const int n = GetClassNameW(hwnd, buffer, 256);
  return std::wstring(buffer, n > 0 ? n : 0);
}

std::vector<HWND> TopLevelDialogs() {
  std::vector<HWND> found;
  EnumWindows(
      [](HWND hwnd, LPARAM out) -> BOOL {
        if (ClassOf(hwnd) == L"#32770") reinterpret_cast<std::vector<HWND>*>(out)->push_back(hwnd);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

std::vector<HWND> Children(HWND parent) {
  std::vector<HWND> found;
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    found.push_back(child);
  }
  return found;
}

HWND FindPlayer() {
  for (HWND hwnd : TopLevelDialogs()) {
    if (Text(hwnd) == kPlayerTitle) return hwnd;
  }
  return nullptr;
}

// A visible dialog with a visible push button that is not the player window.
HWND FindMessageBox() {
  for (HWND hwnd : TopLevelDialogs()) {
    if (!IsWindowVisible(hwnd) || Text(hwnd) == kPlayerTitle) continue;
    for (HWND child : Children(hwnd)) {
      if (ClassOf(child) == L"Button" && IsWindowVisible(child)) return hwnd;
    }
  }
  return nullptr;
}

template <class F>
auto WaitFor(DWORD timeoutMs, F find) -> decltype(find()) {
  const DWORD start = GetTickCount();
  for (;;) {
    if (auto found = find()) return found;
    if (GetTickCount() - start > timeoutMs) return {};
    Sleep(50);
  }
}

// Pixels of a screen rectangle, as 0x00RRGGBB.
std::vector<DWORD> Capture(HDC source, int x, int y, int w, int h) {
  HDC mem = CreateCompatibleDC(source);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(mem, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(mem, bitmap);
  BitBlt(mem, 0, 0, w, h, source, x, y, SRCCOPY);
  GdiFlush();
  std::vector<DWORD> pixels(static_cast<const DWORD*>(bits),
                            static_cast<const DWORD*>(bits) + w * h);
  SelectObject(mem, old);
  DeleteObject(bitmap);
  DeleteDC(mem);
  for (DWORD& p : pixels) p &= 0xFFFFFF;
  return pixels;
}

// The system icon a message box shows: its icon control's pixels compared
// with each standard icon drawn on the same ground.
std::string IconOf(HWND box) {
  HWND control = nullptr;
  for (HWND child : Children(box)) {
    if (ClassOf(child) == L"Static" &&
        (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON && IsWindowVisible(child) &&
        SendMessageW(child, STM_GETICON, 0, 0)) {
      control = child;
    }
  }
  if (!control) return "none";
  const int w = GetSystemMetrics(SM_CXICON), h = GetSystemMetrics(SM_CYICON);
  RECT r;
  GetWindowRect(control, &r);
  HDC screen = GetDC(nullptr);
  const std::vector<DWORD> shown = Capture(screen, r.left, r.top, w, h);
  ReleaseDC(nullptr, screen);

  struct Candidate {
    const char* name;
    LPCWSTR id;
  };
  const Candidate candidates[] = {{"stop", IDI_HAND},
                                  {"warning", IDI_EXCLAMATION},
                                  {"information", IDI_ASTERISK},
                                  {"question", IDI_QUESTION}};
  std::string best = "unknown";
  std::size_t bestMismatches = shown.size() / 4;  // more differing pixels than this: no match
  for (const Candidate& c : candidates) {
    HDC ground = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(ground, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(ground, bitmap);
    for (int i = 0; i < w * h; ++i) static_cast<DWORD*>(bits)[i] = shown[0];
    DrawIconEx(ground, 0, 0, LoadIconW(nullptr, c.id), w, h, 0, nullptr, DI_NORMAL);
    GdiFlush();
    std::size_t mismatches = 0;
    for (int i = 0; i < w * h; ++i) {
      if ((static_cast<DWORD*>(bits)[i] & 0xFFFFFF) != shown[i]) ++mismatches;
    }
    SelectObject(ground, old);
    DeleteObject(bitmap);
    DeleteDC(ground);
    if (mismatches < bestMismatches) {
      bestMismatches = mismatches;
      best = c.name;
    }
  }
  return best;
}

int Box(DWORD timeoutMs) {
  HWND box = WaitFor(timeoutMs, FindMessageBox);
  if (!box) {
    Print("no message box");
    return 2;
  }
  Sleep(500);  // drawn by now
  std::wstring text;
  HWND button = nullptr;
  for (HWND child : Children(box)) {
    const std::wstring cls = ClassOf(child);
    if (cls == L"Static" && (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON &&
        !Text(child).empty()) {
      text = Text(child);
    }
    if (cls == L"Button" && IsWindowVisible(child) && !button) button = child;
  }
  HWND owner = GetWindow(box, GW_OWNER);
  // The splash may come up over a box shown early; the icon is read from
  // the screen, so the box goes on top first.
  std::string icon;
  for (int attempt = 0; attempt < 5 && (icon.empty() || icon == "unknown"); ++attempt) {
    SetWindowPos(box, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Sleep(200);
    icon = IconOf(box);
  }
  Print("caption=" + Utf8(Text(box)));
  Print("text=" + Utf8(text));
  Print("icon=" + icon);
  Print("owner=" + (owner ? Utf8(Text(owner)) : std::string("none")));
  PostMessageW(box, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
               reinterpret_cast<LPARAM>(button));
  const bool gone = WaitFor(timeoutMs, [&] { return !IsWindow(box); });
  return gone ? 0 : 2;
}

std::string Describe(HWND player) {
  const LONG style = GetWindowLongW(player, GWL_STYLE);
  const LONG exStyle = GetWindowLongW(player, GWL_EXSTYLE);
  RECT client;
  GetClientRect(player, &client);
  std::string line = "title=" + Utf8(Text(player)) +
                     " caption=" + ((style & WS_CAPTION) == WS_CAPTION ? "1" : "0") +
                     " maximized=" + (IsZoomed(player) ? "1" : "0") +
                     " minimized=" + (IsIconic(player) ? "1" : "0") +
                     " visible=" + (IsWindowVisible(player) ? "1" : "0") +
                     " topmost=" + ((exStyle & WS_EX_TOPMOST) ? "1" : "0");
  for (HWND child : Children(player)) {
    if (ClassOf(child) == L"Button") continue;
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, player, reinterpret_cast<POINT*>(&r), 2);
    line += std::string(" flash-visible=") + (IsWindowVisible(child) ? "1" : "0") +
            " flash-fills=" + (EqualRect(&r, &client) ? "1" : "0");
  }
  return line;
}

int Player(DWORD timeoutMs) {
  HWND player = WaitFor(timeoutMs, FindPlayer);
  if (!player) {
    Print("no player window");
    return 2;
  }
  // Settled: the same description for a whole second.
  std::string last;
  const DWORD start = GetTickCount();
  for (DWORD stableSince = GetTickCount();; Sleep(100)) {
    const std::string now = Describe(player);
    if (now != last) {
      last = now;
      stableSince = GetTickCount();
    } else if (GetTickCount() - stableSince >= 1000) {
      break;
    }
    if (GetTickCount() - start > timeoutMs) break;
  }
  Print(last);
  return 0;
}

// A visible dialog holding a picture control.
HWND FindSplash() {
  for (HWND hwnd : TopLevelDialogs()) {
    if (!IsWindowVisible(hwnd)) continue;
    for (HWND child : Children(hwnd)) {
      if (ClassOf(child) == L"Static" &&
          (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_BITMAP) {
        return hwnd;
      }
    }
  }
  return nullptr;
}

int Splash(DWORD timeoutMs) {
  HWND splash = WaitFor(timeoutMs, FindSplash);
  if (!splash) {
    Print("no splash");
    return 2;
  }
  RECT window, work, picture{};
  GetWindowRect(splash, &window);
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  for (HWND child : Children(splash)) {
    if (ClassOf(child) == L"Static") GetClientRect(child, &picture);
  }
  const bool centred = std::abs((window.left + window.right) - (work.left + work.right)) <= 2 &&
                       std::abs((window.top + window.bottom) - (work.top + work.bottom)) <= 2;
  Print(std::string("splash centred=") + (centred ? "1" : "0") +
        " picture=" + std::to_string(picture.right) + "x" + std::to_string(picture.bottom));
  return 0;
}

int Close(DWORD timeoutMs) {
  HWND player = WaitFor(timeoutMs, FindPlayer);
  if (!player) return 2;
  PostMessageW(player, WM_SYSCOMMAND, SC_CLOSE, 0);
  return WaitFor(timeoutMs, [&] { return !IsWindow(player); }) ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tobrin_probe box|player|splash|close TIMEOUT_MS\n");
    return 1;
  }
  const std::string command = argv[1];
  const DWORD timeoutMs = static_cast<DWORD>(std::strtoul(argv[2], nullptr, 10));
  if (command == "box") return Box(timeoutMs);
  if (command == "player") return Player(timeoutMs);
  if (command == "close") return Close(timeoutMs);
  if (command == "splash") return Splash(timeoutMs);
  std::fprintf(stderr, "unknown command %s\n", argv[1]);
  return 1;
}
