// Where the movies' Windows paths lead on Linux.
#pragma once

#include <string>
#include <string_view>

// Drive D, where downloads go, is the user's download folder
// (`xdg-user-dir DOWNLOAD`, else ~/Downloads); backslashes after a drive
// letter are separators. Any other path is used as it stands. In UTF-8.
std::string LocalPath(std::u16string_view path);

// The user's download folder.
std::string DownloadFolder();
