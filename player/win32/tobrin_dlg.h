// The player window of the Windows program: dialog template 102, hosting the
// Flash control, answering the movie's calls.
#pragma once

#include <windows.h>

#include <cstdint>

#include "bridge/call_notification.h"
#include "bridge/files/file_services.h"
#include "player/player_core.h"
#include "ui/win32/dialog.h"

class CTobrinDlg : public Dialog, public PlayerCore, public NotifiedCallHost {
 public:
  // `hFlashCode` is the loaded runtime's handle; `files` serves the folder and
  // download commands and outlives the window.
  CTobrinDlg(std::uint32_t hFlashCode, FileServices& files);

  // CallHost, with the Windows forms, and the Flash control's return value.
  void SetCaptionStyle(bool on) override;
  void SendSysCommand(std::uint32_t code) override;
  void CancelWindow() override { OnCancel(); }
  std::optional<std::u16string> QueryCurrentDirectory() override;
  void PostCommand(std::uint32_t id) override;
  void SetReturnValue(std::u16string_view reply) override;
  void OpenFolder(std::u16string_view path) override { m_files.OpenFolder(path); }
  std::int32_t DownloadFile(std::u16string_view url, std::u16string_view target) override {
    return m_files.DownloadFile(url, target);
  }

 protected:
  // Takes the Flash control's call notifications ahead of the message map.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnInitDialog() override;
  void OnCancel() override { Dialog::OnCancel(); }
  const MessageMap* GetMessageMap() const override;
  static const MessageMap* GetThisMessageMap();

  void OnPaint();
  HCURSOR OnQueryDragIcon();
  void OnWindowPosChanging(WINDOWPOS* proposed);
  void OnSkip() { RunCommand(IDC_SKIP); }
  void OnSize(UINT type, int cx, int cy);
  // Enter does not end the window.
  void OnOkIgnored() {}

  // PlayerCore's window-system steps.
  void SetWindowTitle(std::u16string_view title) override;
  void SetWindowIcons() override;
  void PlaceWindow(const Rect& screenRect) override;
  std::int32_t ScreenWidth() override { return GetSystemMetrics(SM_CXSCREEN); }
  std::int32_t ScreenHeight() override { return GetSystemMetrics(SM_CYSCREEN); }
  Point ClientOrigin() override;
  void ShowNoContentMessage(std::u16string_view text) override;
  void ShowErrorMessage(std::u16string_view text) override;
  // What escapes a message handler is reported as the player core reports it.
  void ReportException(const std::exception& error) override { ReportError(error); }
  void HideSkipButton() override;
  void CreateFlashControl(const Rect& clientRect) override;
  bool HasFlashControl() const override { return m_hFlashWnd != nullptr; }
  void MoveFlashControl(const Rect& clientRect) override;
  void EnableFullScreen() override;
  void LoadMovie(std::u16string_view path) override;

  HWND m_hFlashWnd = nullptr;
  HICON m_hIcon;

 private:
  // A restore the emulation's window driver made on its own.
  bool IsRestoreFromWineDriver() const;

  bool m_sendingSysCommand = false;
  const std::uint32_t m_hFlashCode;
  FileServices& m_files;
};
