// Loaded by WebKit into the web process. Gives the host page one JavaScript
// function, tobrinCall(request), that hands a call request to the program
// and waits for its reply: the movie's call is synchronous, as in Flash.

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <webkit2/webkit-web-extension.h>

#include <cstring>
#include <string>

#include "flashhost/linux/call_wire.h"
#include "flashhost/linux/host_scheme.h"

namespace {

std::string g_socketPath;
int g_socket = -1;

bool Connect() {
  if (g_socket >= 0) return true;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (g_socketPath.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, g_socketPath.c_str(), g_socketPath.size() + 1);
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return false;
  }
  g_socket = fd;
  return true;
}

// Returns the reply text, or null when the program set none (or is gone).
JSCValue* CallProgram(const char* request, gpointer) {
  JSCContext* js = jsc_context_get_current();
  std::string reply;
  bool ok = request && Connect() && flashhost::wire::SendMessage(g_socket, request);
  if (ok) {
    auto message = flashhost::wire::ReceiveMessage(g_socket);
    ok = message && !message->empty();
    if (ok) reply = std::move(*message);
  }
  if (!ok || reply[0] != flashhost::wire::kReplySet) {
    if (!ok && g_socket >= 0) {
      close(g_socket);
      g_socket = -1;
    }
    return jsc_value_new_null(js);
  }
  GBytes* text = g_bytes_new(reply.data() + 1, reply.size() - 1);
  JSCValue* value = jsc_value_new_string_from_bytes(js, text);
  g_bytes_unref(text);
  return value;
}

void OnWindowObjectCleared(WebKitScriptWorld* world, WebKitWebPage*, WebKitFrame* frame, gpointer) {
  // Only our own host page gets to talk to the program.
  const char* uri = webkit_frame_get_uri(frame);
  if (!webkit_frame_is_main_frame(frame) || !uri ||
      !g_str_has_prefix(uri, flashhost::kHostOrigin)) {
    return;
  }
  JSCContext* js = webkit_frame_get_js_context_for_script_world(frame, world);
  JSCValue* function =
      jsc_value_new_function(js, flashhost::kCallFunctionName, G_CALLBACK(CallProgram), nullptr,
                             nullptr, JSC_TYPE_VALUE, 1, G_TYPE_STRING);
  jsc_context_set_value(js, flashhost::kCallFunctionName, function);
  g_object_unref(function);
  g_object_unref(js);
}

}  // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize_with_user_data(
    WebKitWebExtension*, const GVariant* userData) {
  auto* data = const_cast<GVariant*>(userData);
  if (data && g_variant_is_of_type(data, G_VARIANT_TYPE_STRING)) {
    g_socketPath = g_variant_get_string(data, nullptr);
  }
  g_signal_connect(webkit_script_world_get_default(), "window-object-cleared",
                   G_CALLBACK(OnWindowObjectCleared), nullptr);
}
