#include "flashhost/linux/links/navigation_policy.h"

#include "flashhost/linux/page/page_rules.h"

namespace flashhost {

NavigationPolicy::NavigationPolicy(WebKitWebView* view, DesktopLinks& links)
    : m_view(view), m_links(links) {
  g_signal_connect(view, "decide-policy", G_CALLBACK(&NavigationPolicy::OnDecidePolicy), this);
}

NavigationPolicy::~NavigationPolicy() {
  g_signal_handlers_disconnect_by_data(m_view, this);
}

gboolean NavigationPolicy::OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                          WebKitPolicyDecisionType type, gpointer data) {
  auto* self = static_cast<NavigationPolicy*>(data);
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const gchar* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  switch (DecideLink(uri ? uri : "", type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION,
                     self->m_pageToLoad)) {
    case LinkAction::kLoad: self->m_pageToLoad.reset(); return FALSE;
    case LinkAction::kOpenOutside:
      webkit_policy_decision_ignore(decision);
      self->m_links.Open(uri ? uri : "");
      break;
  }
  return TRUE;
}

}  // namespace flashhost
