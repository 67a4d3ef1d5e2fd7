#include "app/linux/tobrin_app.h"

#include "player/linux/message_box.h"
#include "player/linux/tobrin_dlg.h"

namespace {

// The runtime handle our host gives out: any value but 0.
constexpr std::uint32_t kRuffleRuntime = 1;

}  // namespace

CTobrinApp::CTobrinApp() : m_files(flashhost::FindHostFiles()) {
  // The host page's folder is <prefix>/share/tobrin/host.
  m_dataDir = m_files.hostDir.substr(0, m_files.hostDir.rfind('/'));
}

void CTobrinApp::StartSplash() {
  m_splash.Show(m_dataDir + "/splash.png");
}

std::uint32_t CTobrinApp::LoadRuntime(const std::uint8_t*, std::uint32_t) {
  return kRuffleRuntime;
}

void CTobrinApp::RunPlayerWindow() {
  CTobrinDlg dialog(m_files, DriveMap::FromSystem(), m_dataDir + "/tobrin.png");
  dialog.DoModal();
}

void CTobrinApp::ShowLoadFailure(std::u16string_view text) {
  ShowMessageBox(nullptr, text, MessageIcon::kWarning);
}
