// A course disc the user names, on the command line or in the file chooser:
// a folder that holds the disc's files (a copied disc, a mount point), a
// disc image, or one of a disc's movies.
#pragma once

#include <optional>
#include <string>

#include "disc/linux/disc_files.h"

struct CourseDisc {
  // What the drive map gets as the disc's folder: the folder's or the
  // image's real path. Nothing when the disc cannot be played.
  std::optional<std::string> folder;
  // For a movie named rather than a disc: its path below `folder`, names
  // separated by "/" ("lessons/Child.SWF"), the movie played first.
  std::optional<std::string> firstMovie;
  // Why not, in plain words, naming the path.
  std::string problem;
};

// How many folders above a movie's own are looked at for its course disc: a
// course's movies lie a few folders deep at most.
inline constexpr int kCourseFoldersAboveMovie = 8;

// Opens `path` as a course disc; an image or a folder is added to `discs`. A
// disc holds index.swf and book.swf in its root, their names in any case. A
// movie (.swf, in any case) opens the nearest folder above it that is a course disc,
// kCourseFoldersAboveMovie at most, with that movie first; a movie on no
// course disc plays alone, its own folder standing as the disc.
CourseDisc OpenCourseDisc(const std::string& path, disc::DiscFiles& discs);
