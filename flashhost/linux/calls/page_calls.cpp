// The web process's end of the call channel: the host page's tobrinCall
// writes the movie's call as the Flash runtime's call request, hands it to
// the program and waits for its reply (the movie's call is synchronous, as
// in Flash); tobrinReport hands the program a report for its call log.
// Loaded into the web process with the web process extension.
#include "flashhost/linux/calls/page_calls.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "base/text.h"
#include "flashhost/linux/calls/detail/call_request_builder.h"
#include "flashhost/linux/calls/detail/call_wire.h"
#include "flashhost/linux/page/host_protocol.h"

namespace flashhost {

namespace {

std::string g_socketPath;
int g_socket = -1;
std::optional<wire::MessageReader> g_replies;
// Most replies come within this: the program answers from its main loop, or
// at once when the call follows another.
constexpr auto kReplySpin = std::chrono::microseconds(60);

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

CallValue ToCallValue(JSCValue* value, int depth);

void AddProperty(CallValue& out, JSCValue* owner, JSCValue* property, std::u16string id,
                 int depth) {
  out.properties.emplace_back(std::move(id), ToCallValue(property, depth + 1));
  g_object_unref(property);
  // A throwing getter leaves an exception behind; the property reads as undefined.
  jsc_context_clear_exception(jsc_value_get_context(owner));
}

// Functions, symbols and what nests too deep become null.
CallValue ToCallValue(JSCValue* value, int depth) {
  using Kind = CallValue::Kind;
  CallValue out;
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
    if (depth >= kMaxCallValueDepth || !(count <= kMaxCallArrayLength)) {
      return out;
    }
    out.kind = Kind::kArray;
    for (guint i = 0; i < static_cast<guint>(count); ++i) {
      AddProperty(out, value, jsc_value_object_get_property_at_index(value, i),
                  text::AsciiToUtf16(std::to_string(i)), depth);
    }
  } else if (jsc_value_is_object(value) && depth < kMaxCallValueDepth) {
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
  std::vector<CallValue> arguments;
  if (jsc_value_is_array(args)) {
    CallValue list = ToCallValue(args, 0);
    for (auto& property : list.properties) arguments.push_back(std::move(property.second));
  }
  return text::Utf16ToWtf8(BuildCallRequest(TextOf(name), arguments));
}

// Returns the reply text, or null when the program set none (or is gone).
JSCValue* CallProgram(JSCValue* name, JSCValue* args, gpointer) {
  JSCContext* js = jsc_context_get_current();
  std::string reply;
  bool ok = Connect() && wire::SendMessage(g_socket, RequestFor(name, args));
  if (ok) {
    g_replies->SpinFor(kReplySpin);
    auto message = g_replies->Receive();
    ok = message && !message->empty();
    if (ok) reply = std::move(*message);
  }
  if (!ok || reply[0] != wire::kReplySet) {
    if (!ok && g_socket >= 0) Disconnect();
    return jsc_value_new_null(js);
  }
  GBytes* text = g_bytes_new(reply.data() + 1, reply.size() - 1);
  JSCValue* value = jsc_value_new_string_from_bytes(js, text);
  g_bytes_unref(text);
  return value;
}

// A report of the page's, for the program. Nothing waits for it to be
// written.
void SendReport(const char* kind, const char* text, gpointer) {
  if (!kind || !text || !Connect()) return;
  std::string message(1, wire::kReport);
  message += kind[0] ? kind[0] : kConsoleLog;
  message += text;
  if (!wire::SendMessage(g_socket, message)) Disconnect();
}

void SetFunction(JSCContext* js, const char* name, GCallback callback,
                 std::vector<GType> parameters, GType result = JSC_TYPE_VALUE) {
  JSCValue* function = jsc_value_new_functionv(js, name, callback, nullptr, nullptr, result,
                                               parameters.size(), parameters.data());
  jsc_context_set_value(js, name, function);
  g_object_unref(function);
}

}  // namespace

void SetCallSocket(const std::string& path) {
  g_socketPath = path;
}

void GivePageCalls(JSCContext* page) {
  SetFunction(page, kCallFunctionName, G_CALLBACK(CallProgram), {JSC_TYPE_VALUE, JSC_TYPE_VALUE});
  SetFunction(page, kReportFunctionName, G_CALLBACK(SendReport), {G_TYPE_STRING, G_TYPE_STRING},
              G_TYPE_NONE);
  // The program waits for this to know that the page's calls can reach it.
  if (Connect() && !wire::SendMessage(g_socket, wire::kHandshakeMessage)) Disconnect();
}

}  // namespace flashhost
