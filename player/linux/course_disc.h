// A course disc the user names, on the command line or in the file chooser:
// a folder that holds the disc's files (a copied disc, a mount point) or a
// disc image.
#pragma once

#include <optional>
#include <string>

#include "disc/linux/disc_files.h"

struct CourseDisc {
  // What the drive map gets as the disc's folder: the folder's or the
  // image's real path. Nothing when the disc cannot be played.
  std::optional<std::string> folder;
  // Why not, in plain words, naming the path.
  std::string problem;
};

// Opens `path` as a course disc; an image or a folder is added to `discs`. A
// disc holds index.swf and book.swf in its root, their names in any case.
CourseDisc OpenCourseDisc(const std::string& path, disc::DiscFiles& discs);
