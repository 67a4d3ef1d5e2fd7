// Local paths as the host reads them: where they really lead, and whether a
// relative one stays below where it starts; and paths below a drive as a
// movie made for Windows writes them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace disc {

// The absolute path without links or "..", of something that exists.
std::optional<std::string> RealPath(const std::string& path);

// Whether the absolute path `path` lies below the folder `root`, taken as
// text: "/a/b" lies below "/a" and "/", "/ab" and "/a" itself do not.
bool IsBelow(std::string_view path, std::string_view root);

// Whether a relative path, taken as text, stays below where it starts: no
// ".." part and no NUL.
bool StaysBelow(std::string_view relative);

// The regular file that `relative` (a decoded URI path below `root`) names,
// as an absolute path. Nothing when it would leave the root (through "..", an
// absolute part or a symbolic link) or names no regular file.
std::optional<std::string> ResolveInside(const std::string& root, std::string_view relative);

// The names a path below a drive's root leads to, read as Windows reads
// "E:" followed by it: "\" separates names as "/" does, empty and "." names
// are left out, and ".." steps up but never above the drive's root. So
// "\sub\..\..\x.txt" leads to {"x.txt"}, and "\" to no name: the root.
// The page's script reads drive addresses by the same rule; the cases in
// tests/disc/linux/drive_path_cases.tsv hold the two to each other.
std::vector<std::string> NamesBelowDrive(std::string_view path);

}  // namespace disc
