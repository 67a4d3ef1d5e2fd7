// The web view's one source of files: requests of the tobrin: scheme,
// answered from what ServedRoots lets the page read, under a content
// security policy that lets no script of a page's own run.
#pragma once

#include <webkit2/webkit2.h>

#include "flashhost/linux/serving/served_files.h"

namespace flashhost {

// Answers `request` with the file it names, or with "not served".
void ServeSchemeRequest(WebKitURISchemeRequest* request, const ServedRoots& roots);

}  // namespace flashhost
