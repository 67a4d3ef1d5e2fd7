// A movie's download on the Linux program: it runs on a thread of its own
// while the main loop goes on drawing, and the movie's call waits for it in
// a nested loop, as under a modal dialog. One that takes longer than
// kProgressDelayMs shows a small window with its progress and a Cancel
// button.
#pragma once

#include <gtk/gtk.h>

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "bridge/http_transport.h"

inline constexpr unsigned kProgressDelayMs = 500;
// The progress window's title.
inline constexpr char kDownloadWindowTitle[] = "Downloading";

struct DownloadOutcome {
  std::int32_t code = 0;     // when nothing was thrown
  std::exception_ptr error;  // what the download threw (TransportCancelled on cancel)
  bool cancelled = false;
  bool shown = false;   // the progress window was shown
  long long bytes = 0;  // of the body, received
};

// Downloads `url` into `target` (a local path) as DownloadFile does, over a
// CurlTransport with `limits`. Setting `*cancel` ends it as Cancel does.
DownloadOutcome RunDownload(GtkWindow* owner, const std::u16string& url,
                            const std::u16string& target, TransportLimits limits,
                            std::shared_ptr<std::atomic<bool>> cancel);
