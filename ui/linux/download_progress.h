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
#include <functional>
#include <memory>
#include <string_view>

#include "base/linux/translation.h"
#include "bridge/files/linux/curl_transport.h"

inline constexpr unsigned kProgressDelayMs = 500;
// The progress window's title in English, which tests look for; the user
// reads it translated.
inline constexpr const char* kDownloadWindowTitle = ToTranslate("Downloading");

struct DownloadOutcome {
  std::int32_t code = 0;     // what `download` returned, when it threw nothing
  std::exception_ptr error;  // what the download threw (TransportCancelled on cancel)
  bool cancelled = false;
  bool shown = false;   // the progress window was shown
  long long bytes = 0;  // of the body, received
};

// Runs `download` of `url` on its own thread; `transport`, which it downloads
// over, reports its progress. Setting `*cancel` ends it as Cancel does.
DownloadOutcome RunDownload(GtkWindow* owner, std::u16string_view url, CurlTransport& transport,
                            const std::function<std::int32_t()>& download,
                            std::shared_ptr<std::atomic<bool>> cancel);
