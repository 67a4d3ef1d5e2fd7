#include "flashhost/linux/detail/web_view_setup.h"

#include <string>
#include <vector>

#include "flashhost/linux/page/host_protocol.h"
#include "flashhost/linux/web_process/web_process_setup.h"

namespace flashhost {

WebKitWebContext* NewPageContext(WebKitURISchemeRequestCallback serve, gpointer data) {
  WebKitWebContext* context = webkit_web_context_new();
  webkit_web_context_register_uri_scheme(context, kScheme, serve, data, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kScheme);
  std::vector<std::string> languages = PreferredLanguages();
  std::vector<const gchar*> languageList;
  for (const auto& language : languages) languageList.push_back(language.c_str());
  languageList.push_back(nullptr);
  webkit_web_context_set_preferred_languages(context, languageList.data());
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  return context;
}

WebKitWebView* NewPageView(WebKitWebContext* context, bool compositeWithGl) {
  // A lesson's narration starts with its first frame, before anyone clicks:
  // the page may play sound without waiting for a gesture.
  WebKitWebsitePolicies* policies =
      webkit_website_policies_new_with_policies("autoplay", WEBKIT_AUTOPLAY_ALLOW, nullptr);
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                            "website-policies", policies, nullptr));
  g_object_unref(policies);
  g_object_ref_sink(view);
  // The desktop's input method (GTK's IM module: fcitx5, ibus) types into
  // Ruffle's hidden text box, which cannot show what is being composed: the
  // input method shows it itself, in its window beside the candidates.
  if (WebKitInputMethodContext* input = webkit_web_view_get_input_method_context(view)) {
    webkit_input_method_context_set_enable_preedit(input, FALSE);
  }
  WebKitSettings* settings = webkit_web_view_get_settings(view);
  webkit_settings_set_enable_fullscreen(settings, FALSE);
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  // Ruffle opens a movie's links with window.open, which is otherwise taken
  // for a pop-up and dropped; where they go is decided by NavigationPolicy.
  webkit_settings_set_javascript_can_open_windows_automatically(settings, TRUE);
  webkit_settings_set_hardware_acceleration_policy(
      settings, compositeWithGl ? WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS
                                : WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  return view;
}

}  // namespace flashhost
