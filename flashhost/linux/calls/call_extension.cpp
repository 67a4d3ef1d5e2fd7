// Loaded by WebKit into the web process. Gives the host page one JavaScript
// function, tobrinCall(name, args), that writes the movie's call as the Flash
// runtime's call request, hands it to the program and waits for its reply:
// the movie's call is synchronous, as in Flash. It also gives the page
// tobrinHostFile(path), which reads one of the host's own files (the device
// font) straight from disk: through the page's scheme those megabytes would
// cross from the program in small pieces. It loads the movies the program
// sends it (a "tobrin-load" message) into the page, and sends a
// handshake to the program as soon as the page can call, so that the program
// knows calls can reach it, and gives the page tobrinConsole(level, text)
// for the program's call log.

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <webkit2/webkit-web-extension.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "base/text.h"
#include "flashhost/linux/calls/detail/call_request_builder.h"
#include "flashhost/linux/calls/detail/call_wire.h"
#include "flashhost/linux/page/host_scheme.h"
#include "flashhost/linux/serving/served_files.h"

namespace {

std::string g_socketPath;
int g_socket = -1;
std::optional<flashhost::wire::MessageReader> g_replies;
// Most replies come within this: the program answers from its main loop, or
// at once when the call follows another.
constexpr auto kReplySpin = std::chrono::microseconds(60);
// Movies are never among them: those the program serves, folder by folder.
std::optional<flashhost::ServedRoots> g_hostFiles;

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
  g_replies.emplace(fd);
  return true;
}

void Disconnect() {
  close(g_socket);
  g_socket = -1;
  g_replies.reset();
}

std::u16string TextOf(JSCValue* value) {
  GBytes* bytes = jsc_value_to_string_as_bytes(value);
  if (!bytes) return {};
  gsize size = 0;
  auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
  std::u16string text = text::Utf8ToUtf16(std::string_view(data ? data : "", size));
  g_bytes_unref(bytes);
  return text;
}

flashhost::CallValue ToCallValue(JSCValue* value, int depth);

void AddProperty(flashhost::CallValue& out, JSCValue* owner, JSCValue* property, std::u16string id,
                 int depth) {
  out.properties.emplace_back(std::move(id), ToCallValue(property, depth + 1));
  g_object_unref(property);
  // A throwing getter leaves an exception behind; the property reads as undefined.
  jsc_context_clear_exception(jsc_value_get_context(owner));
}

// Functions, symbols and what nests too deep become null.
flashhost::CallValue ToCallValue(JSCValue* value, int depth) {
  using Kind = flashhost::CallValue::Kind;
  flashhost::CallValue out;
  if (jsc_value_is_null(value) || jsc_value_is_function(value)) return out;
  if (jsc_value_is_undefined(value)) {
    out.kind = Kind::kUndefined;
  } else if (jsc_value_is_boolean(value)) {
    out.kind = jsc_value_to_boolean(value) ? Kind::kTrue : Kind::kFalse;
  } else if (jsc_value_is_number(value) || jsc_value_is_string(value)) {
    out.kind = jsc_value_is_number(value) ? Kind::kNumber : Kind::kString;
    out.text = TextOf(value);
  } else if (jsc_value_is_array(value)) {
    JSCValue* length = jsc_value_object_get_property(value, "length");
    double count = jsc_value_to_double(length);
    g_object_unref(length);
    if (depth >= flashhost::kMaxCallValueDepth || !(count <= flashhost::kMaxCallArrayLength)) {
      return out;
    }
    out.kind = Kind::kArray;
    for (guint i = 0; i < static_cast<guint>(count); ++i) {
      AddProperty(out, value, jsc_value_object_get_property_at_index(value, i),
                  text::AsciiToUtf16(std::to_string(i)), depth);
    }
  } else if (jsc_value_is_object(value) && depth < flashhost::kMaxCallValueDepth) {
    out.kind = Kind::kObject;
    gchar** names = jsc_value_object_enumerate_properties(value);
    for (gchar** name = names; name && *name; ++name) {
      AddProperty(out, value, jsc_value_object_get_property(value, *name), text::Utf8ToUtf16(*name),
                  depth);
    }
    g_strfreev(names);
  }
  return out;
}

std::string RequestFor(JSCValue* name, JSCValue* args) {
  std::vector<flashhost::CallValue> arguments;
  if (jsc_value_is_array(args)) {
    flashhost::CallValue list = ToCallValue(args, 0);
    for (auto& property : list.properties) arguments.push_back(std::move(property.second));
  }
  return text::Utf16ToWtf8(flashhost::BuildCallRequest(TextOf(name), arguments));
}

// Returns the reply text, or null when the program set none (or is gone).
JSCValue* CallProgram(JSCValue* name, JSCValue* args, gpointer) {
  JSCContext* js = jsc_context_get_current();
  std::string reply;
  bool ok = Connect() && flashhost::wire::SendMessage(g_socket, RequestFor(name, args));
  if (ok) {
    g_replies->SpinFor(kReplySpin);
    auto message = g_replies->Receive();
    ok = message && !message->empty();
    if (ok) reply = std::move(*message);
  }
  if (!ok || reply[0] != flashhost::wire::kReplySet) {
    if (!ok && g_socket >= 0) Disconnect();
    return jsc_value_new_null(js);
  }
  GBytes* text = g_bytes_new(reply.data() + 1, reply.size() - 1);
  JSCValue* value = jsc_value_new_string_from_bytes(js, text);
  g_bytes_unref(text);
  return value;
}

// A line of the page's console, for the program's call log. Nothing waits
// for it to be written.
void SendConsoleLine(const char* level, const char* line, gpointer) {
  if (!level || !line || !Connect()) return;
  std::string message(1, flashhost::wire::kConsole);
  message += level[0] ? level[0] : flashhost::kLogLevel;
  message += line;
  if (!flashhost::wire::SendMessage(g_socket, message)) Disconnect();
}

// The file's bytes as a Uint8Array, or null when the host serves no such file.
// Read into memory the engine allocates itself: it refuses to wrap other memory.
JSCValue* ReadHostFile(const char* path, gpointer) {
  JSCContext* js = jsc_context_get_current();
  std::optional<disc::ServedFile> file;
  if (path && g_hostFiles) file = g_hostFiles->Resolve(path);
  int fd = file && !file->image ? open(file->path.c_str(), O_RDONLY | O_CLOEXEC) : -1;
  struct stat info {};
  if (fd < 0 || fstat(fd, &info) != 0) {
    if (fd >= 0) close(fd);
    return jsc_value_new_null(js);
  }
  auto size = static_cast<gsize>(info.st_size);
  JSCValue* bytes = jsc_value_new_typed_array(js, JSC_TYPED_ARRAY_UINT8, size);
  auto* data = static_cast<char*>(jsc_value_typed_array_get_data(bytes, nullptr));
  bool complete = flashhost::wire::ReadAll(fd, data, size);
  close(fd);
  if (complete) return bytes;
  g_object_unref(bytes);
  return jsc_value_new_null(js);
}

void SetFunction(JSCContext* js, const char* name, GCallback callback,
                 std::vector<GType> parameters, GType result = JSC_TYPE_VALUE) {
  JSCValue* function = jsc_value_new_functionv(js, name, callback, nullptr, nullptr, result,
                                               parameters.size(), parameters.data());
  jsc_context_set_value(js, name, function);
  g_object_unref(function);
}

// Only our own host page gets to talk to the program.
bool IsHostUri(const char* uri) {
  return uri && g_str_has_prefix(uri, flashhost::kHostOrigin);
}

bool IsHostPage(WebKitFrame* frame) {
  return webkit_frame_is_main_frame(frame) && IsHostUri(webkit_frame_get_uri(frame));
}

// The host page's script context, once its window is there.
JSCContext* g_hostPage = nullptr;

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
  JSCValue* host = jsc_context_get_value(g_hostPage, "tobrinHost");
  if (jsc_value_is_object(host)) {
    JSCValue* result = jsc_value_object_invoke_method(
        host, "load", G_TYPE_STRING, g_variant_get_string(address, nullptr), G_TYPE_NONE);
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
  SetFunction(js, flashhost::kCallFunctionName, G_CALLBACK(CallProgram),
              {JSC_TYPE_VALUE, JSC_TYPE_VALUE});
  SetFunction(js, flashhost::kHostFileFunctionName, G_CALLBACK(ReadHostFile), {G_TYPE_STRING});
  SetFunction(js, flashhost::kConsoleFunctionName, G_CALLBACK(SendConsoleLine),
              {G_TYPE_STRING, G_TYPE_STRING}, G_TYPE_NONE);
  if (g_hostPage) g_object_unref(g_hostPage);
  g_hostPage = js;
  // The program waits for this to know that the page's calls can reach it.
  if (Connect() && !flashhost::wire::SendMessage(g_socket, flashhost::wire::kHandshakeMessage)) {
    Disconnect();
  }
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
    g_socketPath = socketPath;
    g_hostFiles.emplace(hostDir, ruffleDir);
  }
  g_signal_connect(webkit_script_world_get_default(), "window-object-cleared",
                   G_CALLBACK(OnWindowObjectCleared), nullptr);
  g_signal_connect(extension, "page-created", G_CALLBACK(OnPageCreated), nullptr);
}
