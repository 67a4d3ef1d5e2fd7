// Loaded by WebKit into the web process: gives the host page, and it alone,
// what it needs of the program there (its calls and reports, the host's
// files), and hands it the movies the program sends ("tobrin-load").

#include <webkit2/webkit-web-extension.h>

#include <string>

#include "flashhost/linux/calls/call_channel.h"
#include "flashhost/linux/calls/page_calls.h"
#include "flashhost/linux/extension/host_file_reader.h"
#include "flashhost/linux/page/host_protocol.h"

namespace {

std::string g_hostDir;
std::string g_ruffleDir;

// The host page's script context, once its window is there.
JSCContext* g_hostPage = nullptr;

// Only our own host page gets to talk to the program.
bool IsHostUri(const char* uri) {
  return uri && g_str_has_prefix(uri, flashhost::kHostOrigin);
}

bool IsHostPage(WebKitFrame* frame) {
  return webkit_frame_is_main_frame(frame) && IsHostUri(webkit_frame_get_uri(frame));
}

// The program's "load this movie": tobrinHost.load(address) in the page.
gboolean OnUserMessage(WebKitWebPage* page, WebKitUserMessage* message, gpointer) {
  if (g_strcmp0(webkit_user_message_get_name(message), flashhost::kLoadMessageName) != 0) {
    return FALSE;
  }
  GVariant* address = webkit_user_message_get_parameters(message);
  if (!address || !g_variant_is_of_type(address, G_VARIANT_TYPE_STRING) || !g_hostPage ||
      !IsHostUri(webkit_web_page_get_uri(page))) {
    return TRUE;
  }
  JSCValue* host = jsc_context_get_value(g_hostPage, flashhost::kHostObjectName);
  if (jsc_value_is_object(host)) {
    JSCValue* result =
        jsc_value_object_invoke_method(host, flashhost::kLoadMethodName, G_TYPE_STRING,
                                       g_variant_get_string(address, nullptr), G_TYPE_NONE);
    g_object_unref(result);
  }
  g_object_unref(host);
  return TRUE;
}

void OnPageCreated(WebKitWebExtension*, WebKitWebPage* page, gpointer) {
  g_signal_connect(page, "user-message-received", G_CALLBACK(OnUserMessage), nullptr);
}

void OnWindowObjectCleared(WebKitScriptWorld* world, WebKitWebPage*, WebKitFrame* frame, gpointer) {
  if (!IsHostPage(frame)) return;
  JSCContext* js = webkit_frame_get_js_context_for_script_world(frame, world);
  flashhost::GiveHostFileReader(js, g_hostDir, g_ruffleDir);
  if (g_hostPage) g_object_unref(g_hostPage);
  g_hostPage = js;
  flashhost::GivePageCalls(js);
}

}  // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize_with_user_data(
    WebKitWebExtension* extension, const GVariant* userData) {
  auto* data = const_cast<GVariant*>(userData);
  if (data && g_variant_is_of_type(data, G_VARIANT_TYPE(flashhost::kExtensionDataType))) {
    const gchar* socketPath = nullptr;
    const gchar* hostDir = nullptr;
    const gchar* ruffleDir = nullptr;
    g_variant_get(data, "(&s&s&s)", &socketPath, &hostDir, &ruffleDir);
    flashhost::SetCallSocket(socketPath);
    g_hostDir = hostDir;
    g_ruffleDir = ruffleDir;
  }
  g_signal_connect(webkit_script_world_get_default(), "window-object-cleared",
                   G_CALLBACK(OnWindowObjectCleared), nullptr);
  g_signal_connect(extension, "page-created", G_CALLBACK(OnPageCreated), nullptr);
}
