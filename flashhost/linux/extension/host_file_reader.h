// The host page's reader of the host's own files (the device fonts): the web
// process reads them from disk itself, where through the page's scheme those
// megabytes would cross from the program in small pieces.
#pragma once

#include <jsc/jsc.h>

#include <string>

namespace flashhost {

// Gives the host page `page` tobrinHostFile(path): the bytes of the host's
// file `path` (as the scheme names it below its origin) as a Uint8Array, or
// null when the host serves no such file. Movies are never among them: the
// program serves those, folder by folder.
void GiveHostFileReader(JSCContext* page, const std::string& hostDir, const std::string& ruffleDir);

}  // namespace flashhost
