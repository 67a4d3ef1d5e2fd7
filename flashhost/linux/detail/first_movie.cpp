/*
 * Holds the page's request for its first movie until the address is known, then finishes it with
 * that address as plain text.
 */
#include "flashhost/linux/detail/first_movie.h"

namespace flashhost {

namespace {

void Finish(WebKitURISchemeRequest* request, const std::string& url) {
  GBytes* bytes = g_bytes_new(url.data(), url.size());
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  g_bytes_unref(bytes);
  webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(url.size()), "text/plain");
  g_object_unref(stream);
}

}  // namespace

void FirstMovie::Asked(WebKitURISchemeRequest* request, const std::optional<std::string>& movie) {
  // Ends an older request still waiting, whose reference would be lost when m_waiting is
  // overwritten.
  NewPage();
  if (movie) {
    Finish(request, *movie);
    m_answered = true;
    return;
  }
  // The extra reference keeps the request alive after this call; Answer or NewPage drops it.
  m_waiting = WEBKIT_URI_SCHEME_REQUEST(g_object_ref(request));
}

void FirstMovie::Answer(const std::string& url) {
  if (!m_waiting) return;
  Finish(m_waiting, url);
  g_object_unref(m_waiting);
  m_waiting = nullptr;
  m_answered = true;
}

void FirstMovie::NewPage() {
  m_answered = false;
  // With nothing waiting, only the answered flag is reset.
  if (!m_waiting) return;
  GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_CANCELLED, "the page is gone");
  webkit_uri_scheme_request_finish_error(m_waiting, error);
  g_error_free(error);
  g_object_unref(m_waiting);
  m_waiting = nullptr;
}

}  // namespace flashhost
