#include "flashhost/linux/serving/scheme_server.h"

#include <gio/gio.h>
#include <libsoup/soup.h>

#include <cstdint>
#include <optional>
#include <string>

#include "base/linux/startup_marks.h"
#include "flashhost/linux/serving/served_stream.h"

namespace flashhost {

namespace {

// What the pages the scheme serves may do. No script of a page's own runs,
// and none a movie hands over as a "javascript:" link: scripts come only
// from the host's files and Ruffle's, and WebKit runs a "javascript:"
// address only where inline script may run. WebAssembly may be compiled
// (Ruffle is a module), eval may not: the page answers the one Function
// Ruffle builds, for calls, without the engine's eval. Ruffle 0.6.0's
// background timer is a worker made from a blob, and its styles are inline
// (page/script/ruffle_0_6_0.mjs). Movies read the disc, the host's files
// and web addresses, as before; Ruffle opens some links by submitting a
// form, which may go to web addresses and the disc (by its address or a
// drive's, "E:/x"), and where those go the Flash control decides.
constexpr char kContentSecurityPolicy[] =
    "default-src 'none'; "
    "script-src tobrin://app/host.js tobrin://app/script/ tobrin://app/ruffle/ "
    "'wasm-unsafe-eval'; "
    "worker-src blob:; "
    "style-src 'unsafe-inline'; "
    "connect-src tobrin: blob: data: http: https:; "
    "img-src tobrin: blob: data: http: https:; "
    "media-src tobrin: blob: data: http: https:; "
    "font-src tobrin: blob: data:; "
    "frame-src 'none'; object-src 'none'; base-uri 'none'; "
    "form-action http: https: tobrin: "
    "a: b: c: d: e: f: g: h: i: j: k: l: m: n: o: p: q: r: s: t: u: v: w: x: y: z:";

// The file `request` names, if the page may read it.
std::optional<disc::ServedFile> RequestedFile(WebKitURISchemeRequest* request,
                                              const ServedRoots& roots) {
  const gchar* path = webkit_uri_scheme_request_get_path(request);
  // Decoding refuses an encoded NUL; a "/" encoded as %2F becomes a
  // separator like any other and is checked as one.
  gchar* decoded =
      path ? g_uri_unescape_string(path[0] == '/' ? path + 1 : path, nullptr) : nullptr;
  std::optional<disc::ServedFile> file;
  if (decoded) {
    MarkStartup("page-served");
    if (g_str_has_suffix(decoded, ".wasm")) MarkStartup("module-read");
    file = roots.Resolve(decoded);
    if (file && (g_str_has_prefix(decoded, "disc/") || g_str_has_prefix(decoded, "movie/"))) {
      MarkStartup("movie-requested");
    }
  }
  g_free(decoded);
  return file;
}

}  // namespace

void ServeSchemeRequest(WebKitURISchemeRequest* request, const ServedRoots& roots) {
  std::optional<disc::ServedFile> file = RequestedFile(request, roots);
  GInputStream* stream = nullptr;
  goffset size = 0;
  if (file) stream = OpenServedFile(*file, size);
  if (!stream) {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not served");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  std::string type = ContentTypeFor(file->path);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, size);
  webkit_uri_scheme_response_set_status(response, 200, "OK");
  // Setting headers replaces the content type set before, so it goes in
  // with them.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_replace(headers, "Content-Type", type.c_str());
  soup_message_headers_replace(headers, "Access-Control-Allow-Origin", "*");
  soup_message_headers_replace(headers, "Content-Security-Policy", kContentSecurityPolicy);
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_response_set_content_type(response, type.c_str());
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
}

}  // namespace flashhost
