// The web view's navigations decided: the page stays the host page whatever
// a movie asks for. The page hands the program most of a movie's links
// itself (page/script/links.mjs); a link that navigates the page all the
// same (the last ActionScript 1 or 2 getURL without a window of a frame, the
// page handing over those before it), in this window or
// another, goes to the desktop (DesktopLinks) as those do, which opens web
// addresses and the disc's documents; only the program's own load of the
// page goes through.
#pragma once

#include <webkit2/webkit2.h>

#include <optional>
#include <string>

#include "flashhost/linux/links/desktop_links.h"

namespace flashhost {

class NavigationPolicy {
 public:
  // Decides `view`'s navigations from now on, until destroyed.
  NavigationPolicy(WebKitWebView* view, DesktopLinks& links);
  ~NavigationPolicy();
  NavigationPolicy(const NavigationPolicy&) = delete;
  NavigationPolicy& operator=(const NavigationPolicy&) = delete;

  // The program loads the page at `address`: that navigation goes through,
  // once.
  void ExpectPage(std::string address) { m_pageToLoad = std::move(address); }

 private:
  static gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                 WebKitPolicyDecisionType type, gpointer self);

  WebKitWebView* m_view;
  DesktopLinks& m_links;
  std::optional<std::string> m_pageToLoad;  // until its navigation is decided
};

}  // namespace flashhost
