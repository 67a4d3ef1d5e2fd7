// The web context and web view the host page runs in, as the Flash control
// needs them.
#pragma once

#include <webkit2/webkit2.h>

namespace flashhost {

// A web context of its own, whose scheme (tobrin:) `serve` answers, secure
// and open to the page's own fetches; the languages the locale names, and a
// document viewer's cache.
WebKitWebContext* NewPageContext(WebKitURISchemeRequestCallback serve, gpointer data);

// A web view in `context`, owned by the caller (its floating reference
// sunk): sound may play without a gesture, the input method shows its own
// composition, no developer tools, full screen only once the host enables
// it, and the page composited with OpenGL when `compositeWithGl`.
WebKitWebView* NewPageView(WebKitWebContext* context, bool compositeWithGl);

}  // namespace flashhost
