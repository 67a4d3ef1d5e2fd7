// A served file's bytes as a stream, wherever it lies: a local file, or a
// file inside a disc image read from the image as it is asked for, so that
// a long video on the disc never has to fit in memory whole.
#pragma once

#include <gio/gio.h>

#include "disc/linux/disc_files.h"

namespace flashhost {

// The stream of `file`, and its length in `size`; null when it cannot be
// read.
GInputStream* OpenServedFile(const disc::ServedFile& file, goffset& size);

}  // namespace flashhost
