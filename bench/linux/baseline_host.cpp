// The baseline the Linux program is measured against: the least a WebKitGTK
// host needs to play a movie in Ruffle. The same Ruffle files, the same movie
// and renderer, served through a scheme of its own; a movie's calls are
// answered inside the page with null, caught by wrapping window.Function as
// the program's page does; the first drawn frame is marked as the program's
// page finds it. Nothing else: no splash, no player window, no call bridge,
// no device font.
//
// Usage: baseline_host RUFFLE_DIR MOVIE_FOLDER INDEX_MOVIE
// Ruffle's renderer, its quality and WebKit's compositing are the program's on
// a machine without a GPU, as the benchmark's is; TOBRIN_RENDERER,
// TOBRIN_QUALITY and TOBRIN_COMPOSITING=gl change them as in the program.
#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <string>

#include "flashhost/linux/web_process/webkit_workarounds.h"

namespace {

// INDEX, RENDERER and QUALITY are blanks that main fills in. window.Function is wrapped before
// ruffle.js loads, so that Ruffle finds the wrapper: a single string argument of the kCallBody
// shape yields a function returning null, anything else goes to the native one. The metadata
// listener captures, because media events do not bubble up to the document. At 24 frames a second
// it waits about 42 ms before the last animation frame; without a rate, or with one below 1, it
// waits 1000 ms.
const char kPage[] = R"(<!doctype html>
<html><head><meta charset="utf-8">
<style>html,body{margin:0;width:100%;height:100%;overflow:hidden}
ruffle-player{display:block;width:100%;height:100%}</style>
<script>
const kCallBody = /^return \(([\s\S]*)\)\(\.\.\.arguments\);$/;
const NativeFunction = window.Function;
function callFor(args) {
  if (args.length !== 1 || typeof args[0] !== "string" || !kCallBody.test(args[0])) return null;
  return function () { return null; };
}
window.Function = new Proxy(NativeFunction, {
  construct(t, a, n) { return callFor(a) || Reflect.construct(t, a, n); },
  apply(t, self, a) { return callFor(a) || Reflect.apply(t, self, a); },
});
window.RufflePlayer = { config: { polyfills: false, autoplay: "on", unmuteOverlay: "hidden",
  splashScreen: false, contextMenu: "off", letterbox: "on", allowScriptAccess: true,
  publicPath: "ruffle/", preferredRenderer: "RENDERER", quality: "QUALITY" } };
// The first drawn frame, found as the program's page finds it: a frame's
// time after the movie's header, then one animation frame more.
document.addEventListener("loadedmetadata", (event) => {
  const rate = (event.target.metadata || {}).frameRate;
  const frameMs = Math.min(rate > 0 ? 1000 / rate : 1000, 1000);
  let start = null;
  function tick(now) {
    if (start === null) start = now;
    if (now - start < frameMs) { requestAnimationFrame(tick); return; }
    requestAnimationFrame(() => window.webkit.messageHandlers.baseline.postMessage("first-frame"));
  }
  requestAnimationFrame(tick);
}, true);
</script>
<script src="ruffle/ruffle.js"></script>
</head><body><script>
const player = window.RufflePlayer.newest().createPlayer();
document.body.appendChild(player);
player.load({ url: "movie/INDEX", base: new URL("movie/", location.href).href,
              allowScriptAccess: true });
</script></body></html>)";

// What OnRequest serves from. main owns it and passes its address to WebKit, so it must live until
// the main loop has ended.
struct Served {
  std::string ruffleDir;
  std::string movieDir;
  std::string page;
};

// Goes by the ending alone, and whatever it does not know counts as a movie. WebAssembly's
// streaming compilation insists on "application/wasm".
std::string TypeOf(const std::string& path) {
  auto ends = [&](const char* tail) { return g_str_has_suffix(path.c_str(), tail); };
  if (ends(".html")) return "text/html; charset=utf-8";
  if (ends(".js")) return "text/javascript; charset=utf-8";
  if (ends(".wasm")) return "application/wasm";
  if (ends(".txt")) return "text/plain; charset=utf-8";
  return "application/x-shockwave-flash";
}

// The program's start-up marks (TOBRIN_STARTUP_MARKS=1), written here
// apart, as this host shares no code with the program.
void Mark(const char* step) {
  static const bool on = g_strcmp0(g_getenv("TOBRIN_STARTUP_MARKS"), "1") == 0;
  // The table compares the texts but stores only the pointers, so a step must be a literal or live
  // as long as the program. It has no lock: calls must stay on one thread.
  static GHashTable* marked = g_hash_table_new(g_str_hash, g_str_equal);
  if (!on || !g_hash_table_add(marked, const_cast<char*>(step))) return;
  std::fprintf(stderr, "tobrin-startup %s %.6f\n", step, g_get_real_time() / 1e6);
}

// Answers one request of the "baseline" scheme: the page from memory, Ruffle's files and the
// movie's from their folders, anything else with "not found".
void OnRequest(WebKitURISchemeRequest* request, gpointer data) {
  auto* served = static_cast<Served*>(data);
  std::string path = webkit_uri_scheme_request_get_path(request);
  // Mark prints a step once, so this is the time of the first request, the page's own, however
  // many follow.
  Mark("page-served");
  if (g_str_has_suffix(path.c_str(), ".wasm")) Mark("module-read");
  if (path.rfind("/movie/", 0) == 0) Mark("movie-requested");
  GInputStream* stream = nullptr;
  // -1 tells WebKit that the length is unknown; it stays so for files, which are streamed without
  // asking their size.
  goffset size = -1;
  if (path == "/page.html") {
    GBytes* bytes = g_bytes_new(served->page.data(), served->page.size());
    stream = g_memory_input_stream_new_from_bytes(bytes);
    size = static_cast<goffset>(served->page.size());
    // The stream holds its own reference to the bytes.
    g_bytes_unref(bytes);
  } else if (path.find("..") == std::string::npos) {
    // A path containing ".." does not get here and ends as not found.
    std::string file;
    // Cuts the prefix but keeps its last slash: "/ruffle/ruffle.js" becomes ruffleDir +
    // "/ruffle.js".
    if (path.rfind("/ruffle/", 0) == 0) file = served->ruffleDir + path.substr(7);
    if (path.rfind("/movie/", 0) == 0) file = served->movieDir + path.substr(6);
    if (!file.empty()) {
      GFile* handle = g_file_new_for_path(file.c_str());
      // Null when the file cannot be opened, which the test for a stream below turns into "not
      // found".
      stream = G_INPUT_STREAM(g_file_read(handle, nullptr, nullptr));
      g_object_unref(handle);
    }
  }
  if (!stream) {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, size);
  std::string type = TypeOf(path);
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_replace(headers, "Content-Type", type.c_str());
  soup_message_headers_replace(headers, "Access-Control-Allow-Origin", "*");
  // The response takes over the headers, so they are not freed here.
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_response_set_content_type(response, type.c_str());
  webkit_uri_scheme_request_finish_with_response(request, response);
  // WebKit keeps the references it needs; these two are ours to drop.
  g_object_unref(response);
  g_object_unref(stream);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s RUFFLE_DIR MOVIE_FOLDER INDEX_MOVIE\n", argv[0]);
    return 2;
  }
  // Before GTK starts, so that its start-up counts in the measured time.
  Mark("program-started");
  // What the program's web process is started with for this WebKit.
  for (const flashhost::webkit_workarounds::EnvironmentSetting& setting :
       flashhost::webkit_workarounds::kAll) {
    // FALSE keeps a value the caller has already set. This comes before any web process starts,
    // since that inherits the environment.
    g_setenv(setting.name, setting.value, FALSE);
  }
  gtk_init(&argc, &argv);
  Served served{argv[1], argv[2], kPage};
  // Each replace covers exactly its blank, 5, 8 and 7 letters long. The first match is taken, so
  // these words must not occur earlier in kPage, and a missing one would make replace throw.
  served.page.replace(served.page.find("INDEX"), 5, argv[3]);
  const char* renderer = g_getenv("TOBRIN_RENDERER");
  served.page.replace(served.page.find("RENDERER"), 8, renderer ? renderer : "wgpu-webgl");
  const char* quality = g_getenv("TOBRIN_QUALITY");
  served.page.replace(served.page.find("QUALITY"), 7, quality ? quality : "high");
  const char* compositing = g_getenv("TOBRIN_COMPOSITING");

  WebKitWebContext* context = webkit_web_context_new();
  // Must precede the load, which uses this scheme. WebKit gets a bare pointer to served and no
  // function to free it.
  webkit_web_context_register_uri_scheme(context, "baseline", &OnRequest, &served, nullptr);
  g_signal_connect(context, "initialize-web-extensions",
                   G_CALLBACK(+[](WebKitWebContext*) { Mark("web-process-starting"); }), nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  // Pages of a custom scheme are not otherwise a secure context, nor open to cross-origin
  // requests.
  webkit_security_manager_register_uri_scheme_as_secure(security, "baseline");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "baseline");
  GtkWidget* view = webkit_web_view_new_with_context(context);
  WebKitUserContentManager* content =
      webkit_web_view_get_user_content_manager(WEBKIT_WEB_VIEW(view));
  // The name has to match messageHandlers.baseline in the page and the detail after "::" in the
  // signal below.
  webkit_user_content_manager_register_script_message_handler(content, "baseline");
  g_signal_connect(
      content, "script-message-received::baseline",
      G_CALLBACK(+[](WebKitUserContentManager*, WebKitJavascriptResult*) { Mark("first-frame"); }),
      nullptr);
  // Only "gl" turns accelerated compositing on; unset or any other value leaves it off.
  webkit_settings_set_hardware_acceleration_policy(
      webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view)),
      g_strcmp0(compositing, "gl") == 0 ? WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS
                                        : WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "Baseline host");
  gtk_window_maximize(GTK_WINDOW(window));
  gtk_container_add(GTK_CONTAINER(window), view);
  // Closing the window is what ends gtk_main, and with it the program.
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  g_signal_connect(view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event) {
                     if (event == WEBKIT_LOAD_FINISHED) Mark("page-loaded");
                   }),
                   nullptr);
  // Set right before the load, so that the gap to "page-served" shows what WebKit needs before it
  // asks for the page.
  Mark("page-asked");
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "baseline://app/page.html");
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
