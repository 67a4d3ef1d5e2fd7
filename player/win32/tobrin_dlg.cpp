/*
 * Hosts the Flash control in a dialog and translates between window messages and the shared player
 * logic. WindowProc sees messages first: it undoes a restore made by Wine's driver, passes the
 * control's call notifications to HandleCallNotification with this window as host, and leaves the
 * rest to Dialog and the message map. OnInitDialog starts InitPlayer, which calls back into the
 * overrides here. m_hFlashWnd is null until CreateFlashControl; after that it is the target of
 * movies, moves and return values.
 */
#include "player/win32/tobrin_dlg.h"

#include <string>

#include "base/win32/wide_text.h"
#include "bridge/call_notification.h"
#include "flashhost/win32/f_in_box.h"
#include "player/win32/win_drive_probe.h"
#include "res/resource.h"
#include "ui/win32/win_app.h"

namespace {

// Longest current directory "getRunPath" reports, with its terminator.
constexpr DWORD kDirectoryBufferChars = MAX_PATH;

}  // namespace

CTobrinDlg::CTobrinDlg(std::uint32_t hFlashCode, FileServices& files)
    : Dialog(IDD_TOBRIN_DIALOG, nullptr),
      m_hIcon(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME))),
      m_hFlashCode(hFlashCode),
      m_files(files) {}

const MessageMap* CTobrinDlg::GetThisMessageMap() {
  using D = CTobrinDlg;
  // The IDC_SKIP command comes from the button and from PostCommand alike. D::OnSkip is this
  // class's own wrapper around RunCommand, not PlayerCore::OnSkip, so a failed skip is reported to
  // the user.
  static const MessageMapEntry entries[] = {
      {WM_PAINT, 0, &msgmap::Void<D, &D::OnPaint>},
      {WM_QUERYDRAGICON, 0, &msgmap::Cursor<D, &D::OnQueryDragIcon>},
      {WM_WINDOWPOSCHANGING, 0, &msgmap::WindowPos<D, &D::OnWindowPosChanging>},
      {WM_COMMAND, IDC_SKIP, &msgmap::Void<D, &D::OnSkip>},
      {WM_SIZE, 0, &msgmap::Size<D, &D::OnSize>},
      {WM_COMMAND, IDOK, &msgmap::Void<D, &D::OnOkIgnored>},
  };
  static const MessageMap map{Dialog::GetThisMessageMap(), entries,
                              sizeof entries / sizeof entries[0]};
  return &map;
}

const MessageMap* CTobrinDlg::GetMessageMap() const {
  return GetThisMessageMap();
}

LRESULT CTobrinDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The system uses the low four bits of this wParam itself, so they are masked off: 0xF122 still
  // counts as SC_RESTORE, 0xF120.
  if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_RESTORE && IsRestoreFromWineDriver()) {
    // Wine's X11 driver restores a caption-less window that was maximised
    // before it was first mapped, once the window manager answers the map.
    // Windows keeps it maximised; so does the player window.
    const LRESULT result = Default();
    SendMessageW(m_hWnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    // The round trip leaves parts of the window drawn at the old size.
    RedrawWindow(m_hWnd, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    return result;
  }
  if (message == WM_NOTIFY && lParam) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (IsCallNotification(reinterpret_cast<std::uintptr_t>(header->hwndFrom), header->code,
                           reinterpret_cast<std::uintptr_t>(m_hFlashWnd))) {
      // Only now is the larger structure certain: other WM_NOTIFY messages may carry something
      // else behind the same NMHDR header.
      const auto* call = reinterpret_cast<const FPCNotifyCall*>(lParam);
      return HandleCallNotification(reinterpret_cast<const char16_t*>(call->request), *this);
    }
  }
  return Dialog::WindowProc(message, wParam, lParam);
}

BOOL CTobrinDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  WinDriveProbe drives;
  return InitPlayer(drives) ? TRUE : FALSE;
}

void CTobrinDlg::OnPaint() {
  if (!IsIconic(m_hWnd)) {
    Dialog::OnPaint();
    return;
  }
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(m_hWnd, &paint);
  SendMessageW(m_hWnd, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  RECT client;
  GetClientRect(m_hWnd, &client);
  const Point at = IconPosition(client.right - client.left, client.bottom - client.top,
                                GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
  DrawIcon(dc, at.x, at.y, m_hIcon);
  EndPaint(m_hWnd, &paint);
}

HCURSOR CTobrinDlg::OnQueryDragIcon() {
  return static_cast<HCURSOR>(m_hIcon);
}

void CTobrinDlg::OnWindowPosChanging(WINDOWPOS*) {
  Default();
}

void CTobrinDlg::OnSize(UINT, int cx, int cy) {
  Default();
  FollowClientSize(cx, cy);
}

void CTobrinDlg::SetCaptionStyle(bool on) {
  const LONG style = GetWindowLongW(m_hWnd, GWL_STYLE);
  // WS_CAPTION is two style bits, WS_BORDER and WS_DLGFRAME. Both are cleared, as the zero test in
  // IsRestoreFromWineDriver expects.
  SetWindowLongW(m_hWnd, GWL_STYLE, on ? (style | WS_CAPTION) : (style & ~WS_CAPTION));
}

void CTobrinDlg::SendSysCommand(std::uint32_t code) {
  // SendMessageW returns only after WindowProc has handled the command, so the flag is up for just
  // that time and keeps the program's own restore from being taken for Wine's.
  m_sendingSysCommand = true;
  SendMessageW(m_hWnd, WM_SYSCOMMAND, code, 0);
  m_sendingSysCommand = false;
}

bool CTobrinDlg::IsRestoreFromWineDriver() const {
  // Wine's ntdll exports this function and Windows' does not. The answer cannot change while the
  // process runs, so it is looked up once.
  static const bool underWine =
      GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
  const LONG style = GetWindowLongW(m_hWnd, GWL_STYLE);
  return underWine && !m_sendingSysCommand && (style & WS_CAPTION) == 0 && IsZoomed(m_hWnd);
}

std::optional<std::u16string> CTobrinDlg::QueryCurrentDirectory() {
  wchar_t buffer[kDirectoryBufferChars];
  // On success the result leaves out the terminator; when the buffer is too small it is the size
  // needed, terminator included. With 260 characters, a path of 259 returns 259 and fits, while
  // one of 260 returns 261 and is refused.
  const DWORD length = GetCurrentDirectoryW(kDirectoryBufferChars, buffer);
  // A directory too long for the buffer is answered like a failed query.
  if (length == 0 || length >= kDirectoryBufferChars) return std::nullopt;
  return text::FromWide({buffer, length});
}

void CTobrinDlg::PostCommand(std::uint32_t id) {
  // Posted, not sent, so the movie's call can return before the command runs from the message
  // loop. The high word of the id is zero, as in a button click, so the IDC_SKIP map entry takes
  // it.
  PostMessageW(m_hWnd, WM_COMMAND, id, 0);
}

void CTobrinDlg::SetReturnValue(std::u16string_view reply) {
  FPCSetReturnValueW(m_hFlashWnd, text::ToWide(reply).c_str());
}

void CTobrinDlg::SetWindowTitle(std::u16string_view title) {
  SetWindowTextW(m_hWnd, text::ToWide(title).c_str());
}

void CTobrinDlg::SetWindowIcons() {
  SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
  SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
}

void CTobrinDlg::PlaceWindow(const Rect& r) {
  MoveWindow(m_hWnd, r.left, r.top, r.Width(), r.Height(), FALSE);
}

Point CTobrinDlg::ClientOrigin() {
  POINT origin{0, 0};
  ClientToScreen(m_hWnd, &origin);
  return {origin.x, origin.y};
}

void CTobrinDlg::ShowNoContentMessage(std::u16string_view text) {
  AppMessageBox(m_hWnd, text::ToWide(text), MB_OK);
}

void CTobrinDlg::ShowErrorMessage(std::u16string_view text) {
  AppMessageBox(m_hWnd, text::ToWide(text), MB_OK | MB_ICONSTOP);
}

void CTobrinDlg::HideSkipButton() {
  ShowWindow(GetDlgItem(m_hWnd, IDC_SKIP), SW_HIDE);
}

void CTobrinDlg::CreateFlashControl(const Rect& r) {
  // The runtime's window class is named by an atom. m_hFlashWnd stays null until the window has
  // been created, so FollowClientSize leaves the control alone until then.
  const ATOM atom = FPC_GetClassAtomW(m_hFlashCode);
  m_hFlashWnd =
      CreateWindowExW(0, MAKEINTATOM(atom), nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                      r.left, r.top, r.Width(), r.Height(), m_hWnd, nullptr, nullptr, nullptr);
}

void CTobrinDlg::MoveFlashControl(const Rect& r) {
  MoveWindow(m_hFlashWnd, r.left, r.top, r.Width(), r.Height(), FALSE);
}

void CTobrinDlg::EnableFullScreen() {
  FPC_EnableFullScreen(m_hFlashWnd, TRUE);
}

void CTobrinDlg::LoadMovie(std::u16string_view path) {
  FPC_LoadMovieW(m_hFlashWnd, 0, text::ToWide(path).c_str());
}
