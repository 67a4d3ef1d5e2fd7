// Where a movie's path leads on the Linux program.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "player/linux/drive_map.h"

// The local file of a movie's path. Once a disc plays, `currentFolder` is its
// root as a Windows path ("E:\\"): relative paths lead from it, paths from
// "\\" from its drive's root; before, it is empty and paths go to the map as
// written. Drive paths ("E:\\x.swf") go through the map; a relative local
// path that comes out leads from the process's current folder.
std::optional<std::string> MovieFile(const DriveMap& drives, std::u16string_view currentFolder,
                                     std::u16string_view path);
