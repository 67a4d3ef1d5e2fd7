// The player window's folder and download commands: the drive-mapped file
// services, with the call log and a download's progress window.
#include <glib.h>
#include <glib/gstdio.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "base/program_name.h"
#include "base/text.h"
#include "bridge/files/download.h"
#include "player/linux/call_log_lines.h"
#include "player/linux/player_window.h"
#include "ui/linux/download_progress.h"

std::unique_ptr<CurlTransport> PlayerWindow::MakeDownloadTransport() {
  TransportLimits limits;
  // The tests' silent servers need not hold a download for a whole minute.
  if (const char* stall = g_getenv("TOBRIN_DOWNLOAD_STALL_SECONDS"); stall && *stall) {
    limits.stall = std::chrono::seconds(std::max(1L, std::atol(stall)));
  }
  return std::make_unique<CurlTransport>(ProgramName(), std::string(), limits);
}

void PlayerWindow::OpenFolder(std::u16string_view path) {
  if (m_log.IsEnabled()) m_log.Write("folder", text::Utf16ToUtf8(m_files.LocalFolder(path)));
  m_files.OpenFolder(path);
}

std::int32_t PlayerWindow::DownloadFile(std::u16string_view url, std::u16string_view target) {
  const auto start = std::chrono::steady_clock::now();
  m_downloadCancel = std::make_shared<std::atomic<bool>>(m_ended);
  DownloadOutcome outcome = RunDownload(
      GTK_WINDOW(m_window), url, m_files.Transport(),
      [&] { return m_files.DownloadFile(url, target); }, m_downloadCancel);
  m_downloadCancel.reset();
  if (m_log.IsEnabled()) {
    const std::u16string local = m_files.LocalFile(target);
    // The last bytes may have come after the last progress report.
    GStatBuf stored;
    if (!outcome.error && outcome.code == kDownloadOk &&
        g_stat(text::Utf16ToUtf8(local).c_str(), &stored) == 0) {
      outcome.bytes = stored.st_size;
    }
    m_log.Write("download",
                DownloadLogLine(url, local, outcome, std::chrono::steady_clock::now() - start));
  }
  // A cancelled download ends as a broken connection does, with the earlier
  // target kept, but the user who cancelled it is told nothing.
  if (outcome.cancelled) return kDownloadNoConnection;
  if (outcome.error) std::rethrow_exception(outcome.error);
  return outcome.code;
}
