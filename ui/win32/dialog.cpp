/*
 * Runs a modeless dialog as if it were modal, with its own message loop. Create builds the window,
 * and WM_INITDIALOG ties it to its object and subclasses it. From then on a message goes from
 * SubclassProc through CallWindowProcSafely to WindowProc, which tries the message maps and then
 * Default. EndDialog only records the result and clears m_continueModal; PumpMessage sees that and
 * hands the result back, after which DoModal destroys the window.
 */
#include "ui/win32/dialog.h"

#include "base/text.h"
#include "base/win32/wide_text.h"
#include "ui/win32/win_app.h"

namespace {

Dialog* FromWindow(HWND hwnd) {
  return reinterpret_cast<Dialog*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

}  // namespace

Dialog::Dialog(UINT templateId, HWND parent) : m_templateId(templateId), m_parent(parent) {}

Dialog::~Dialog() {
  if (m_hWnd) DestroyWindow(m_hWnd);
}

const MessageMap* Dialog::GetThisMessageMap() {
  static const MessageMapEntry entries[] = {
      {WM_COMMAND, IDOK,
       [](Dialog& d, WPARAM, LPARAM) -> LRESULT {
         d.OnOK();
         return 0;
       }},
      {WM_COMMAND, IDCANCEL,
       [](Dialog& d, WPARAM, LPARAM) -> LRESULT {
         d.OnCancel();
         return 0;
       }},
  };
  static const MessageMap map{nullptr, entries, sizeof entries / sizeof entries[0]};
  return &map;
}

const MessageMap* Dialog::GetMessageMap() const {
  return GetThisMessageMap();
}

INT_PTR Dialog::DoModal() {
  if (!Create()) return -1;
  std::optional<INT_PTR> result;
  while (!result) result = PumpMessage();
  Destroy();
  return *result;
}

HWND Dialog::Create() {
  // Set before the window is created, because OnInitDialog runs inside CreateDialogParamW and may
  // already call EndDialog.
  m_continueModal = true;
  m_modalResult = -1;
  HWND hwnd = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(m_templateId),
                                 m_parent, &Dialog::DialogProc, reinterpret_cast<LPARAM>(this));
  if (!hwnd) {
    m_continueModal = false;
    return nullptr;
  }
  // This can undo the clearing done by an EndDialog in OnInitDialog; PumpMessage tests
  // m_continueModal first, so such a window still isn't shown.
  m_showOnIdle = (GetWindowLongW(hwnd, GWL_STYLE) & WS_VISIBLE) == 0;
  return hwnd;
}

std::optional<INT_PTR> Dialog::PumpMessage() {
  // A run ended during OnInitDialog returns here instead of waiting for a message.
  if (!m_continueModal) return m_modalResult;
  MSG msg;
  if (m_showOnIdle && !PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
    m_showOnIdle = false;
    ShowWindow(m_hWnd, SW_SHOWNORMAL);
    UpdateWindow(m_hWnd);
  }
  const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
  if (got == 0) {
    // A quit request ends the run and goes on to the outer loop.
    PostQuitMessage(static_cast<int>(msg.wParam));
    EndDialog(IDABORT);
  } else if (got > 0 && !IsDialogMessageW(m_hWnd, &msg)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  if (m_continueModal) return std::nullopt;
  return m_modalResult;
}

void Dialog::Destroy() {
  if (!m_hWnd) return;
  // Destroying the window makes SubclassProc clear m_hWnd, hence the local copy.
  HWND hwnd = m_hWnd;
  ShowWindow(hwnd, SW_HIDE);
  DestroyWindow(hwnd);
  m_hWnd = nullptr;
}

void Dialog::EndDialog(INT_PTR result) {
  m_modalResult = result;
  m_continueModal = false;
  m_showOnIdle = false;
  if (m_hWnd) {
    // Hides the window and wakes the loop.
    ::EndDialog(m_hWnd, result);
    PostMessageW(m_hWnd, WM_NULL, 0, 0);
  }
}

// Messages that arrive before WM_INITDIALOG have no object yet. Later ones get here through the
// dialog manager, and FALSE asks it for its default handling.
INT_PTR CALLBACK Dialog::DialogProc(HWND hwnd, UINT message, WPARAM, LPARAM lParam) {
  if (message != WM_INITDIALOG) return FALSE;
  auto* self = reinterpret_cast<Dialog*>(lParam);
  return self->InitDialog(hwnd);
}

BOOL Dialog::InitDialog(HWND hwnd) {
  m_hWnd = hwnd;
  SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  // From here on every message passes WindowProc first; what it leaves goes
  // to the dialog manager.
  m_defaultProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Dialog::SubclassProc)));
  // Taken before OnInitDialog so that CentreIfUnplaced can tell whether the handler moved or
  // resized the window.
  RECT before;
  GetWindowRect(hwnd, &before);
  BOOL focus = TRUE;
  try {
    focus = OnInitDialog();
  } catch (const std::exception& error) {
    ReportException(error);
  }
  if (m_continueModal) CentreIfUnplaced(before);
  return focus;
}

void Dialog::CentreIfUnplaced(const RECT& before) {
  RECT now;
  GetWindowRect(m_hWnd, &now);
  const bool moved = !EqualRect(&before, &now);
  // Only a parentless, still hidden window that sits at 0,0 and was left untouched counts as
  // unplaced.
  if (m_parent || moved || before.left != 0 || before.top != 0 || IsWindowVisible(m_hWnd)) return;
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const int width = now.right - now.left;
  const int height = now.bottom - now.top;
  // A 400 by 300 window in a work area of 1920 by 1040 at 0,0 lands at 760,370.
  SetWindowPos(m_hWnd, nullptr, work.left + (work.right - work.left - width) / 2,
               work.top + (work.bottom - work.top - height) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK Dialog::SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Dialog* self = FromWindow(hwnd);
  LRESULT result = self->CallWindowProcSafely(message, wParam, lParam);
  // WM_NCDESTROY is the window's last message. The unhooking waits until it has been handled,
  // since Default needs m_hWnd; clearing the handle then keeps Destroy and the destructor from
  // destroying the window twice.
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(self->m_defaultProc));
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    self->m_hWnd = nullptr;
  }
  return result;
}

LRESULT Dialog::CallWindowProcSafely(UINT message, WPARAM wParam, LPARAM lParam) {
  // Handlers can cause further messages to be handled before they return. Saving the outer message
  // lets a later Default in the outer handler forward its own message, not the nested one.
  const CurrentMessage outer = m_current;
  m_current = {message, wParam, lParam};
  LRESULT result = 0;
  try {
    result = WindowProc(message, wParam, lParam);
  } catch (const std::exception& error) {
    // Reported like any escaped error; the message counts as handled.
    ReportException(error);
    result = 0;
  }
  m_current = outer;
  return result;
}

LRESULT Dialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (DispatchToMap(message, wParam, lParam, result)) return result;
  return Default();
}

bool Dialog::DispatchToMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  for (const MessageMap* map = GetMessageMap(); map; map = map->base) {
    for (std::size_t i = 0; i < map->count; ++i) {
      const MessageMapEntry& entry = map->entries[i];
      if (entry.message != message) continue;
      // A command matches only with notification code 0: wParam 0x00000001 reaches IDOK,
      // 0x01000001 doesn't.
      if (message == WM_COMMAND && (HIWORD(wParam) != 0 || LOWORD(wParam) != entry.commandId)) {
        continue;
      }
      result = entry.invoke(*this, wParam, lParam);
      return true;
    }
  }
  return false;
}

LRESULT Dialog::Default() {
  return CallWindowProcW(m_defaultProc, m_hWnd, m_current.message, m_current.wParam,
                         m_current.lParam);
}

void Dialog::ReportException(const std::exception& error) {
  const std::u16string text = text::Utf8ToUtf16(error.what());
  AppMessageBox(m_hWnd, text::ToWide(text), MB_OK | MB_ICONSTOP);
}
