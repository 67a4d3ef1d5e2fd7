// Downloads a URL into a file.
#pragma once

#include <cstdint>
#include <string_view>

#include "bridge/files/http_transport.h"

inline constexpr std::int32_t kDownloadOk = 0;
inline constexpr std::int32_t kDownloadBadUrl = -1;        // the URL cannot be split
inline constexpr std::int32_t kDownloadNoConnection = -2;  // no connection object
inline constexpr std::int32_t kDownloadNoRequest = -3;     // no request object
inline constexpr std::int32_t kDownloadBadStatus = -4;     // final status is not 200
inline constexpr std::int32_t kDownloadNoUrl = -5;         // the URL is empty
inline constexpr std::int32_t kDownloadNoPath = -6;        // the target path is empty
inline constexpr std::int32_t kDownloadFileError = -7;     // the target cannot be written

// Fetches `url` with GET and stores the body in `target`, holding one chunk of
// it in memory at a time. The target changes only when the whole body has
// been stored. Returns one of the codes above; transport failures are thrown
// as TransportError.
std::int32_t DownloadFile(std::u16string_view url, std::u16string_view target,
                          HttpTransport& transport);
