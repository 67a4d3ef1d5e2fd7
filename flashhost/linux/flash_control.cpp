#include "flashhost/linux/flash_control.h"

#include <webkit2/webkit2.h>

#include <vector>

#include "base/linux/main_loop.h"
#include "base/linux/startup_marks.h"
#include "base/text.h"
#include "flashhost/linux/calls/call_channel.h"
#include "flashhost/linux/detail/drawing_setup.h"
#include "flashhost/linux/detail/page_watch.h"
#include "flashhost/linux/links/desktop_links.h"
#include "flashhost/linux/page/host_scheme.h"
#include "flashhost/linux/page/page_console.h"
#include "flashhost/linux/page/page_rules.h"
#include "flashhost/linux/serving/scheme_server.h"
#include "flashhost/linux/web_process/sandbox_paths.h"
#include "flashhost/linux/web_process/web_process_sandbox.h"
#include "flashhost/linux/web_process/web_process_setup.h"

namespace flashhost {

namespace {

// Chosen once: the machine does not change while the program runs.
const DrawingSetup& Drawing() {
  static const DrawingSetup setup = ChooseDrawingSetup(MachineHasGpu(), &g_getenv);
  return setup;
}

// A file named to the user, so without the "bin/.." it is found by.
std::string Named(const std::string& file) {
  gchar* canonical = g_canonicalize_filename(file.c_str(), nullptr);
  std::string named = canonical;
  g_free(canonical);
  return named;
}

}  // namespace

struct FlashControl::Impl {
  Impl(const HostFiles& hostFiles, const disc::DiscFiles& discs, std::vector<ServedDisc> drives,
       MoviePathResolver resolveMovie, CallNotification notify, calllog::Sink& callLog,
       FlashControlOptions controlOptions)
      : roots(hostFiles.hostDir, hostFiles.ruffleDir, &discs, std::move(drives)),
        files(hostFiles),
        resolve(std::move(resolveMovie)),
        onCall(std::move(notify)),
        log(callLog),
        options(controlOptions),
        channel([this](const std::string& request) { return HandleCall(request); },
                [this] { watch.ChannelUp(); },
                [this](char level, const std::string& line) { ReceiveLine(level, line); }),
        watch(
            callLog,
            [this] {
              pendingUrl = lastMovieUrl;
              RestartPage();
            },
            [this] { webkit_web_view_terminate_web_process(view); }) {}

  ~Impl() { ReleaseFirstMovieRequest(); }

  // The page is gone with its web process; the movie, its calls and the
  // course's state in the program are not.
  static void OnWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                                     gpointer data) {
    auto* self = static_cast<Impl*>(data);
    self->watch.WebProcessEnded(reason, self->lastMovieUrl.value_or(kHostPage), self->inCall);
  }

  // The page's console lines, and its word that Ruffle trapped.
  void ReceiveLine(char level, const std::string& line) {
    if (level == kTrapLevel) {
      watch.PlayerTrapped(line, lastMovieUrl.value_or(kHostPage), inCall);
      return;
    }
    if (level == kFirstFrameLevel) {
      ShowFirstFrame(line);
      return;
    }
    ReceiveConsoleLine(level, line, log);
  }

  // While a movie loads, and while a new web process starts after a crash,
  // the view and the page show the last stage's colour rather than white.
  void ShowFirstFrame(const std::string& colour) {
    MarkStartup("first-frame");
    GdkRGBA rgba;
    if (!colour.empty() && gdk_rgba_parse(&rgba, colour.c_str())) {
      stageColour = colour;
      webkit_web_view_set_background_color(view, &rgba);
    }
    if (onFirstFrame) onFirstFrame();
  }

  void RestartPage() {
    if (!pageStart) PostPageStart();
  }

  void PostPageStart() {
    pageStart = mainloop::Post(
        alive, [this] { StartPage(); }, G_PRIORITY_HIGH);
  }

  static gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent, const gchar* uri, GError* error,
                               gpointer data) {
    // No error page of WebKit's for the host page: the caller tells the user.
    return static_cast<Impl*>(data)->watch.PageFailed(uri, error);
  }

  std::optional<std::string> HandleCall(const std::string& request) {
    std::u16string text = text::Utf8ToUtf16(request);
    pendingReply.reset();
    inCall = true;
    try {
      onCall(text.c_str());
    } catch (...) {
      EndCall();
      throw;
    }
    EndCall();
    if (!pendingReply) return std::nullopt;
    return text::Utf16ToUtf8(*pendingReply);
  }

  void EndCall() {
    inCall = false;
    watch.CallEnded();
  }

  void RunLoad(const std::string& url) {
    // A message to the extension rather than a script run from here: the
    // result of a script would need a JavaScript engine of its own in this
    // process, megabytes for nothing.
    webkit_web_view_send_message_to_page(
        view, webkit_user_message_new(kLoadMessageName, g_variant_new_string(url.c_str())), nullptr,
        nullptr, nullptr);
  }

  static void OnInitializeExtensions(WebKitWebContext* context, gpointer data) {
    MarkStartup("web-process-starting");
    auto* self = static_cast<Impl*>(data);
    webkit_web_context_set_web_extensions_directory(context, self->files.extensionDir.c_str());
    webkit_web_context_set_web_extensions_initialization_user_data(
        context, g_variant_new(kExtensionDataType, self->channel.SocketPath().c_str(),
                               self->files.hostDir.c_str(), self->files.ruffleDir.c_str()));
  }

  static void OnSchemeRequest(WebKitURISchemeRequest* request, gpointer data) {
    auto* self = static_cast<Impl*>(data);
    const gchar* path = webkit_uri_scheme_request_get_path(request);
    if (path && path[0] == '/' && g_strcmp0(path + 1, kFirstMovieFile) == 0) {
      self->AskedForFirstMovie(request);
      return;
    }
    ServeSchemeRequest(request, self->roots);
  }

  // The page is asked for before its first movie is known, so that the web
  // process starts at once, and asks for the movie itself as soon as its
  // script runs: Ruffle then starts with the page rather than after it has
  // loaded. The movie is the answer, now or once it is known; an empty
  // answer once the page has loaded leaves it to the load message.
  void AskedForFirstMovie(WebKitURISchemeRequest* request) {
    if (pendingUrl) {
      AnswerFirstMovie(request, *pendingUrl);
      pendingUrl.reset();
    } else if (watch.PageReady()) {
      AnswerFirstMovie(request, "");
    } else {
      ReleaseFirstMovieRequest();
      firstMovieRequest = WEBKIT_URI_SCHEME_REQUEST(g_object_ref(request));
    }
  }

  static void AnswerFirstMovie(WebKitURISchemeRequest* request, const std::string& url) {
    GBytes* bytes = g_bytes_new(url.data(), url.size());
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    g_bytes_unref(bytes);
    webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(url.size()),
                                     "text/plain");
    g_object_unref(stream);
  }

  // Answers a waiting request with `url` ("" for none); false when none waits.
  bool AnswerFirstMovieRequest(const std::string& url) {
    if (!firstMovieRequest) return false;
    AnswerFirstMovie(firstMovieRequest, url);
    g_object_unref(firstMovieRequest);
    firstMovieRequest = nullptr;
    return true;
  }

  void ReleaseFirstMovieRequest() { AnswerFirstMovieRequest(""); }

  // The page stays the host page whatever a movie asks for: a link a movie
  // opens (navigateToURL, getURL), in this window or another, goes to the
  // desktop, which opens web addresses and the disc's documents. Only the
  // program's own first load of the page is let through: a link to the host
  // page itself would reload it, and the movie and its calls with it.
  static gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                 WebKitPolicyDecisionType type, gpointer data) {
    auto* self = static_cast<Impl*>(data);
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const gchar* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    switch (DecideLink(uri ? uri : "", type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION,
                       self->pageToLoad)) {
      case LinkAction::kLoad: self->pageToLoad.reset(); return FALSE;
      case LinkAction::kOpenOutside:
        webkit_policy_decision_ignore(decision);
        self->links.Open(uri ? uri : "");
        break;
    }
    return TRUE;
  }

  void StartPage() {
    pageStart = 0;
    ReleaseFirstMovieRequest();
    if (!watch.AskForPage()) return;
    std::vector<std::string> query;
    if (options.answerCallsInPage) query.push_back("calls=page");
    if (options.logConsole) query.push_back("log=1");
    for (const std::string& option : Drawing().pageOptions) query.push_back(option);
    if (!stageColour.empty()) {
      gchar* colour = g_uri_escape_string(stageColour.c_str(), nullptr, FALSE);
      query.push_back(std::string("background=") + colour);
      g_free(colour);
    }
    if (pendingUrl) {
      gchar* movie = g_uri_escape_string(pendingUrl->c_str(), nullptr, FALSE);
      query.push_back(std::string("movie=") + movie);
      g_free(movie);
      pendingUrl.reset();
    }
    std::string page = kHostPage;
    for (std::size_t i = 0; i < query.size(); ++i) page += (i == 0 ? "?" : "&") + query[i];
    MarkStartup("page-asked");
    pageToLoad = page;
    webkit_web_view_load_uri(view, page.c_str());
  }

  static void OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    auto* self = static_cast<Impl*>(data);
    if (event != WEBKIT_LOAD_FINISHED || !self->watch.PageLoaded()) return;
    self->ReleaseFirstMovieRequest();
    if (self->pendingUrl) self->RunLoad(*self->pendingUrl);
    self->pendingUrl.reset();
  }

  ServedRoots roots;
  HostFiles files;
  MoviePathResolver resolve;
  CallNotification onCall;
  calllog::Sink& log;
  FlashControlOptions options;
  DesktopLinks links{roots, log};
  CallChannel channel;
  PageWatch watch;
  WebKitWebContext* context = nullptr;
  WebKitWebView* view = nullptr;
  unsigned pageStart = 0;  // until the page is asked for
  mainloop::Token alive = mainloop::NewToken();
  std::optional<std::string> pageToLoad;  // until its navigation is decided
  std::optional<std::string> pendingUrl;
  std::optional<std::string> lastMovieUrl;  // what a new web process plays
  bool inCall = false;
  std::optional<std::u16string> pendingReply;
  std::string stageColour;  // the last movie's, once its first frame is drawn
  WebKitURISchemeRequest* firstMovieRequest = nullptr;  // the page's, until answered
  std::function<void()> onFirstFrame;
};

FlashControl::FlashControl(const HostFiles& files, const disc::DiscFiles& discs,
                           std::vector<ServedDisc> drives, MoviePathResolver resolve,
                           CallNotification onCall, calllog::Sink& log, FlashControlOptions options)
    : m_impl(std::make_unique<Impl>(files, discs, drives, std::move(resolve), std::move(onCall),
                                    log, options)) {
  Impl& impl = *m_impl;
  MarkStartup("control-making");
  impl.context = webkit_web_context_new();
  SetUpSandbox(impl.context, SandboxPaths(files, impl.channel.SocketPath(), drives), log);
  MarkStartup("sandbox-set");
  g_signal_connect(impl.context, "initialize-web-extensions",
                   G_CALLBACK(&Impl::OnInitializeExtensions), &impl);
  webkit_web_context_register_uri_scheme(impl.context, kScheme, &Impl::OnSchemeRequest, &impl,
                                         nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(impl.context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kScheme);
  std::vector<std::string> languages = PreferredLanguages();
  std::vector<const gchar*> languageList;
  for (const auto& language : languages) languageList.push_back(language.c_str());
  languageList.push_back(nullptr);
  webkit_web_context_set_preferred_languages(impl.context, languageList.data());
  webkit_web_context_set_cache_model(impl.context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);

  // A lesson's narration starts with its first frame, before anyone clicks:
  // the page may play sound without waiting for a gesture.
  WebKitWebsitePolicies* policies =
      webkit_website_policies_new_with_policies("autoplay", WEBKIT_AUTOPLAY_ALLOW, nullptr);
  impl.view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", impl.context,
                                           "website-policies", policies, nullptr));
  g_object_unref(policies);
  g_object_ref_sink(impl.view);
  // The desktop's input method (GTK's IM module: fcitx5, ibus) types into
  // Ruffle's hidden text box, which cannot show what is being composed: the
  // input method shows it itself, in its window beside the candidates.
  if (WebKitInputMethodContext* input = webkit_web_view_get_input_method_context(impl.view)) {
    webkit_input_method_context_set_enable_preedit(input, FALSE);
  }
  WebKitSettings* settings = webkit_web_view_get_settings(impl.view);
  webkit_settings_set_enable_fullscreen(settings, FALSE);
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  // Ruffle opens a movie's links with window.open, which is otherwise taken
  // for a pop-up and dropped; where they go is decided in OnDecidePolicy.
  webkit_settings_set_javascript_can_open_windows_automatically(settings, TRUE);
  webkit_settings_set_hardware_acceleration_policy(
      settings, Drawing().compositeWithGl ? WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS
                                          : WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  g_signal_connect(impl.view, "load-changed", G_CALLBACK(&Impl::OnLoadChanged), &impl);
  g_signal_connect(impl.view, "decide-policy", G_CALLBACK(&Impl::OnDecidePolicy), &impl);
  g_signal_connect(impl.view, "load-failed", G_CALLBACK(&Impl::OnLoadFailed), &impl);
  g_signal_connect(impl.view, "web-process-terminated", G_CALLBACK(&Impl::OnWebProcessTerminated),
                   &impl);
  // The page, and with it the web process, is asked for at once: starting
  // the web process and loading Ruffle take seconds, and go on while the
  // caller finds its first movie.
  impl.StartPage();
}

FlashControl::~FlashControl() {
  Impl& impl = *m_impl;
  g_signal_handlers_disconnect_by_data(impl.view, &impl);
  g_signal_handlers_disconnect_by_data(impl.context, &impl);
  GtkWidget* widget = GTK_WIDGET(impl.view);
  if (GtkWidget* parent = gtk_widget_get_parent(widget)) {
    gtk_container_remove(GTK_CONTAINER(parent), widget);
  }
  g_object_unref(impl.view);
  g_object_unref(impl.context);
}

GtkWidget* FlashControl::Widget() const {
  return GTK_WIDGET(m_impl->view);
}

void FlashControl::EnableFullScreen(bool enable) {
  webkit_settings_set_enable_fullscreen(webkit_web_view_get_settings(m_impl->view), enable);
}

void FlashControl::LoadMovie(int layer, std::u16string_view path) {
  if (layer != 0) return;
  auto file = m_impl->resolve(path);
  if (!file) return;
  std::string url = m_impl->roots.MovieUrl(*file);
  m_impl->lastMovieUrl = url;
  if (m_impl->watch.PageReady()) {
    m_impl->RunLoad(url);
    return;
  }
  // The page's question answered, or sent once the page has loaded, or in
  // its address when it is asked for again.
  if (m_impl->AnswerFirstMovieRequest(url)) return;
  m_impl->pendingUrl = url;
}

void FlashControl::SetChannelMissingHandler(std::function<void()> handler) {
  m_impl->watch.SetChannelMissingHandler(std::move(handler));
}

void FlashControl::SetPageFailedHandler(std::function<void(const std::string& why)> handler) {
  m_impl->watch.SetPageFailedHandler(std::move(handler));
}

void FlashControl::SetWebProcessLostHandler(std::function<void(const std::string& why)> handler) {
  m_impl->watch.SetWebProcessLostHandler(std::move(handler));
}

void FlashControl::SetNothingOpensHandler(std::function<void(const std::string& text)> handler) {
  m_impl->links.SetNothingOpensHandler(std::move(handler));
}

void FlashControl::SetFirstFrameHandler(std::function<void()> handler) {
  m_impl->onFirstFrame = std::move(handler);
}

std::string FlashControl::ExtensionFile() const {
  return Named(flashhost::ExtensionFile(m_impl->files));
}

std::string FlashControl::PageFile() const {
  return Named(HostPageFile(m_impl->files));
}

void FlashControl::SetReturnValue(std::u16string_view reply) {
  if (m_impl->inCall) m_impl->pendingReply = std::u16string(reply);
}

}  // namespace flashhost
