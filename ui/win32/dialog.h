// A dialog window built from a template, run modally on the calling thread.
// Messages reach handlers through message maps: static tables of message (or
// command id) and handler, a class's own table consulted before its base's.
// An exception that escapes a handler is shown to the user and the message
// counts as handled.
#pragma once

#include <windows.h>

#include <cstddef>
#include <exception>
#include <optional>

class Dialog;

struct MessageMapEntry {
  UINT message;
  // For WM_COMMAND: the command id (notification code 0); otherwise unused.
  UINT commandId;
  LRESULT (*invoke)(Dialog& dialog, WPARAM wParam, LPARAM lParam);
};

struct MessageMap {
  const MessageMap* base;
  const MessageMapEntry* entries;
  std::size_t count;
};

// Handler adapters for the entries of a message map.
namespace msgmap {

template <class D, void (D::*F)()>
LRESULT Void(Dialog& d, WPARAM, LPARAM) {
  (static_cast<D&>(d).*F)();
  return 0;
}
template <class D, void (D::*F)(UINT, int, int)>
LRESULT Size(Dialog& d, WPARAM wParam, LPARAM lParam) {
  (static_cast<D&>(d).*F)(static_cast<UINT>(wParam), static_cast<short>(LOWORD(lParam)),
                          static_cast<short>(HIWORD(lParam)));
  return 0;
}
template <class D, HCURSOR (D::*F)()>
LRESULT Cursor(Dialog& d, WPARAM, LPARAM) {
  return reinterpret_cast<LRESULT>((static_cast<D&>(d).*F)());
}
template <class D, void (D::*F)(WINDOWPOS*)>
LRESULT WindowPos(Dialog& d, WPARAM, LPARAM lParam) {
  (static_cast<D&>(d).*F)(reinterpret_cast<WINDOWPOS*>(lParam));
  return 0;
}

}  // namespace msgmap

class Dialog {
 public:
  Dialog(UINT templateId, HWND parent);
  virtual ~Dialog();
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  // Builds the window, runs it until EndDialog, destroys it; the result given
  // to EndDialog, or -1 when the window cannot be built.
  INT_PTR DoModal();
  // Ends the modal run with a result; the window goes once the run returns.
  void EndDialog(INT_PTR result);

 protected:
  // The steps of a modal run, for runs that look at something between
  // messages. Create builds the window hidden or shown as its template says;
  // the window of a template without WS_VISIBLE is shown normally the first
  // time the message queue is empty.
  HWND Create();
  // Waits for and handles one message; the result once the run has ended.
  std::optional<INT_PTR> PumpMessage();
  void Destroy();

  // Called once, after the window and its controls exist, before it is shown.
  // True lets the dialog manager give the focus to the first control.
  virtual BOOL OnInitDialog() { return TRUE; }
  // Commands IDOK and IDCANCEL: end the run with that result.
  virtual void OnOK() { EndDialog(IDOK); }
  virtual void OnCancel() { EndDialog(IDCANCEL); }

  // Every message of the window: the message map, then the default.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // The default processing of the message being handled.
  LRESULT Default();
  virtual const MessageMap* GetMessageMap() const;
  static const MessageMap* GetThisMessageMap();

  // The base dialog's painting.
  void OnPaint() { Default(); }

  // Tells the user of an error that escaped a message handler.
  virtual void ReportException(const std::exception& error);

  HWND m_hWnd = nullptr;

 private:
  struct CurrentMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };

  static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT CallWindowProcSafely(UINT message, WPARAM wParam, LPARAM lParam);
  BOOL InitDialog(HWND hwnd);
  bool DispatchToMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  void CentreIfUnplaced(const RECT& before);

  UINT m_templateId;
  HWND m_parent;
  WNDPROC m_defaultProc = nullptr;
  CurrentMessage m_current{};
  bool m_continueModal = false;
  bool m_showOnIdle = false;
  INT_PTR m_modalResult = -1;
};
