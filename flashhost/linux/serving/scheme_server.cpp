#include "flashhost/linux/serving/scheme_server.h"

#include <gio/gio.h>
#include <libsoup/soup.h>

#include <cstdint>
#include <optional>
#include <string>

#include "base/linux/startup_marks.h"
#include "flashhost/linux/serving/detail/image_stream.h"

namespace flashhost {

namespace {

// What the pages the scheme serves may do. No script of a page's own runs,
// and none a movie hands over as a "javascript:" link: scripts come only
// from the host's files and Ruffle's, and WebKit runs a "javascript:"
// address only where inline script may run. WebAssembly may be compiled
// (Ruffle is a module), eval may not: host.js answers the one Function
// Ruffle builds, for calls, without the engine's eval. Ruffle's background
// timer is a worker made from a blob, and its styles are inline. Movies
// read the disc, the host's files and web addresses, as before; Ruffle
// opens some links by submitting a form, which only web addresses may
// take, and where those go the Flash control decides.
constexpr char kContentSecurityPolicy[] =
    "default-src 'none'; "
    "script-src tobrin://app/host.js tobrin://app/ruffle/ 'wasm-unsafe-eval'; "
    "worker-src blob:; "
    "style-src 'unsafe-inline'; "
    "connect-src tobrin: blob: data: http: https:; "
    "img-src tobrin: blob: data: http: https:; "
    "media-src tobrin: blob: data: http: https:; "
    "font-src tobrin: blob: data:; "
    "frame-src 'none'; object-src 'none'; base-uri 'none'; "
    "form-action http: https:";

// Files of a disc image up to this size are read whole, in one go; longer
// ones are streamed.
constexpr std::uint32_t kReadWholeLimit = 1024 * 1024;  // bytes

// The file `request` names, if the page may read it.
std::optional<ServedFile> RequestedFile(WebKitURISchemeRequest* request, const ServedRoots& roots) {
  const gchar* path = webkit_uri_scheme_request_get_path(request);
  // Decoding refuses an encoded NUL; a "/" encoded as %2F becomes a
  // separator like any other and is checked as one.
  gchar* decoded =
      path ? g_uri_unescape_string(path[0] == '/' ? path + 1 : path, nullptr) : nullptr;
  std::optional<ServedFile> file;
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

// A file inside a disc image: short ones whole, long ones (videos) from
// the image as they play. Null when it cannot be read.
GInputStream* OpenImageEntry(const ServedFile& file, goffset& size) {
  const DiscImage::Entry& entry = file.entry;
  if (entry.size <= kReadWholeLimit) {
    auto content = file.image->Read(entry);
    if (!content) return nullptr;
    size = static_cast<goffset>(content->size());
    auto* held = new std::string(std::move(*content));
    GBytes* bytes = g_bytes_new_with_free_func(
        held->data(), held->size(), [](gpointer data) { delete static_cast<std::string*>(data); },
        held);
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    g_bytes_unref(bytes);
    return stream;
  }
  auto offset = file.image->OffsetOf(entry);
  if (!offset) return nullptr;
  size = static_cast<goffset>(entry.size);
  return NewFileRangeStream(file.image->Path(), *offset, entry.size);
}

GInputStream* OpenLocalFile(const std::string& path, goffset& size) {
  GFile* handle = g_file_new_for_path(path.c_str());
  GFileInputStream* fileStream = g_file_read(handle, nullptr, nullptr);
  if (fileStream) {
    GFileInfo* info = g_file_input_stream_query_info(fileStream, G_FILE_ATTRIBUTE_STANDARD_SIZE,
                                                     nullptr, nullptr);
    if (info) {
      size = g_file_info_get_size(info);
      g_object_unref(info);
    }
  }
  g_object_unref(handle);
  return fileStream ? G_INPUT_STREAM(fileStream) : nullptr;
}

}  // namespace

void ServeSchemeRequest(WebKitURISchemeRequest* request, const ServedRoots& roots) {
  std::optional<ServedFile> file = RequestedFile(request, roots);
  GInputStream* stream = nullptr;
  goffset size = 0;
  if (file) stream = file->image ? OpenImageEntry(*file, size) : OpenLocalFile(file->path, size);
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
