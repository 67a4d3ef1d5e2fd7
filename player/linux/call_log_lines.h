// The call log's lines for a movie's call and a download.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "ui/linux/download_progress.h"

// "getRunPath (arguments 0 characters) -> <string>E:\</string>, 0.195 ms",
// and ", failed: WHAT" when the call threw.
std::string CallLogLine(std::u16string_view request, const std::optional<std::u16string>& reply,
                        std::chrono::steady_clock::duration elapsed,
                        const std::optional<std::string>& failure);

// "URL -> TARGET: code 0, 13 bytes, 4.812 ms", with "cancelled" or "broken
// connection (WHAT)" for the code, and ", progress shown" when it was.
std::string DownloadLogLine(std::u16string_view url, std::u16string_view target,
                            const DownloadOutcome& outcome,
                            std::chrono::steady_clock::duration elapsed);
