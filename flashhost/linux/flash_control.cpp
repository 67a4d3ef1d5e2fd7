#include "flashhost/linux/flash_control.h"

#include <gio/gio.h>
#include <libsoup/soup.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/text.h"
#include "flashhost/linux/call_channel.h"
#include "flashhost/linux/call_log.h"
#include "flashhost/linux/drawing_setup.h"
#include "flashhost/linux/host_scheme.h"
#include "flashhost/linux/image_stream.h"
#include "flashhost/linux/page_rules.h"
#include "flashhost/linux/restart_policy.h"
#include "flashhost/linux/served_files.h"
#include "flashhost/linux/startup_marks.h"
#include "flashhost/linux/web_process_setup.h"

namespace flashhost {

namespace {

std::string ProgramFolder() {
  char path[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  std::string exe(path, static_cast<std::size_t>(n));
  return exe.substr(0, exe.rfind('/'));
}

// What the pages the scheme serves may do. No script of a page's own runs,
// and none a movie hands over as a "javascript:" link: scripts come only
// from the host's files and Ruffle's, and WebKit runs a "javascript:"
// address only where inline script may run. WebAssembly may be compiled
// (Ruffle is a module), eval may not: host.js answers the one Function
// Ruffle builds, for calls, without the engine's eval. Ruffle's background
// timer is a worker made from a blob, and its styles are inline. Movies
// read the disc, the host's files and web addresses, as before; Ruffle
// opens some links by submitting a form, which only web addresses may
// take, and where those go OnDecidePolicy decides.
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

}  // namespace

namespace {

// Chosen once: the machine does not change while the program runs.
const DrawingSetup& Drawing() {
  static const DrawingSetup setup = ChooseDrawingSetup(MachineHasGpu(), &g_getenv);
  return setup;
}

}  // namespace

HostFiles HostFilesUnder(const std::string& prefix) {
  // Absolute and without "bin/..": the sandboxed web process is shown these
  // folders alone, and would find no "bin" to walk through.
  const std::string root = RealPath(prefix).value_or(prefix);
  std::string host = root + "/share/tobrin/host";
  return {host, host + "/ruffle", root + "/lib/tobrin"};
}

HostFiles FindHostFiles() {
  return HostFilesUnder(ProgramFolder() + "/..");
}

namespace {

// Files of a disc image up to this size are read whole, in one go; longer
// ones are streamed.
constexpr std::uint32_t kReadWholeLimit = 1024 * 1024;  // bytes

}  // namespace

struct FlashControl::Impl {
  Impl(const HostFiles& hostFiles, const DiscFiles& discs, std::vector<ServedDisc> drives,
       MoviePathResolver resolveMovie, CallNotification notify, FlashControlOptions controlOptions)
      : roots(hostFiles.hostDir, hostFiles.ruffleDir, &discs, std::move(drives)),
        files(hostFiles),
        resolve(std::move(resolveMovie)),
        onCall(std::move(notify)),
        options(controlOptions),
        channel([this](const std::string& request) { return HandleCall(request); },
                [this] { channelUp = everUp = true; },
                [](char level, const std::string& line) { LogConsoleLine(level, line); }) {}

  ~Impl() {
    StopChecks();
    if (pageStart) g_source_remove(pageStart);
    if (failureReport) g_source_remove(failureReport);
  }

  // The page's console, sorted for the call log; the page's own notes for
  // the user.
  static void LogConsoleLine(char level, const std::string& line) {
    if (level == 'n') {
      TellOnce(line);
      return;
    }
    ConsoleLine sorted = SortConsoleLine(level, line);
    CallLog::Write(sorted.kind, sorted.text);
  }

  // The host page's notes (the renderer it had to fall back to) are for the
  // user: on standard error and in the call log, once per run, however many
  // movies the page plays.
  static void TellOnce(const std::string& note) {
    static std::vector<std::string> told;
    if (std::find(told.begin(), told.end(), note) != told.end()) return;
    told.push_back(note);
    std::fprintf(stderr, "tobrin: %s\n", note.c_str());
    if (CallLog::On()) CallLog::Write("note", note);
  }

  static gboolean OnChannelCheck(gpointer data) {
    auto* self = static_cast<Impl*>(data);
    self->channelCheck = 0;
    if (!self->channelUp) self->FailForMissingChannel();
    return G_SOURCE_REMOVE;
  }

  static gboolean OnPageCheck(gpointer data) {
    auto* self = static_cast<Impl*>(data);
    self->pageCheck = 0;
    if (!self->channelUp) self->FailForMissingChannel();
    return G_SOURCE_REMOVE;
  }

  void StopChecks() {
    if (channelCheck) g_source_remove(channelCheck);
    if (pageCheck) g_source_remove(pageCheck);
    channelCheck = pageCheck = 0;
  }

  // The caller hears of a failure once, from the main loop rather than from
  // inside WebKit's signal: it shows a message box, whose loop runs on.
  void Fail(std::function<void()> tell) {
    if (stopped) return;
    stopped = true;
    StopChecks();
    failure = std::move(tell);
    failureReport = g_idle_add(
        [](gpointer data) -> gboolean {
          auto* self = static_cast<Impl*>(data);
          self->failureReport = 0;
          if (self->failure) self->failure();
          return G_SOURCE_REMOVE;
        },
        this);
  }

  void FailForMissingChannel() {
    Fail([this] {
      if (onChannelMissing) onChannelMissing();
    });
  }

  // On standard error, and in the call log when there is one.
  static void Tell(const std::string& line) {
    std::fprintf(stderr, "tobrin: %s\n", line.c_str());
    if (CallLog::On()) CallLog::Write("web-process", line);
  }

  // The page is gone with its web process; the movie, its calls and the
  // course's state in the program are not.
  static void OnWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                                     gpointer data) {
    auto* self = static_cast<Impl*>(data);
    // Ended by the program itself, on its way out.
    if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API || self->stopped) return;
    const std::string why = reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT
                                ? "it used more memory than the web view allows"
                                : "it crashed or was killed";
    self->StopChecks();
    self->pageReady = false;
    self->channelUp = false;
    self->webProcessGone = true;
    const std::string what = "the web process that plays the movies ended (" + why + ")";
    if (!self->restarts.RestartAfterDeath(RestartPolicy::Clock::now())) {
      Tell(what + ", " + std::to_string(kDeathsToGiveUp) + " times within " +
           std::to_string(kDeathWindow.count()) + " s: it is not started again");
      // One that never came up at all died of the extension it loads.
      if (!self->everUp) {
        self->FailForMissingChannel();
      } else {
        self->Fail([self, why] {
          if (self->onWebProcessLost) self->onWebProcessLost(why);
        });
      }
      return;
    }
    Tell(what + "; a new one starts with " + self->lastMovieUrl.value_or(kHostPage));
    self->pendingUrl = self->lastMovieUrl;
    if (self->inCall) {
      // The movie's call waits in a nested loop (a download, a message):
      // the new page's calls would come in while it does.
      self->restartAfterCall = true;
    } else {
      self->RestartPage();
    }
  }

  void RestartPage() {
    if (!pageStart) pageStart = g_idle_add_full(G_PRIORITY_HIGH, &Impl::StartPage, this, nullptr);
  }

  static gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent, const gchar* uri, GError* error,
                               gpointer data) {
    auto* self = static_cast<Impl*>(data);
    if (self->pageReady || self->webProcessGone || self->stopped || !uri ||
        !g_str_has_prefix(uri, kHostPage) ||
        g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED)) {
      return FALSE;
    }
    std::string why = error ? error->message : "";
    self->Fail([self, why] {
      if (self->onPageFailed) self->onPageFailed(why);
    });
    // No error page of WebKit's: the caller tells the user.
    return TRUE;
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
    if (restartAfterCall) {
      restartAfterCall = false;
      RestartPage();
    }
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
    // Decoding refuses an encoded NUL; a "/" encoded as %2F becomes a
    // separator like any other and is checked as one.
    gchar* decoded =
        path ? g_uri_unescape_string(path[0] == '/' ? path + 1 : path, nullptr) : nullptr;
    std::optional<ServedFile> file;
    if (decoded) {
      MarkStartup("page-served");
      if (g_str_has_suffix(decoded, ".wasm")) MarkStartup("module-read");
      file = self->roots.Resolve(decoded);
      if (file && (g_str_has_prefix(decoded, "disc/") || g_str_has_prefix(decoded, "movie/"))) {
        MarkStartup("movie-requested");
      }
    }
    g_free(decoded);
    GInputStream* stream = nullptr;
    goffset size = 0;
    if (file && file->image) {
      const DiscImage::Entry& entry = file->entry;
      if (entry.size <= kReadWholeLimit) {
        if (auto content = file->image->Read(entry)) {
          size = static_cast<goffset>(content->size());
          auto* held = new std::string(std::move(*content));
          GBytes* bytes = g_bytes_new_with_free_func(
              held->data(), held->size(),
              [](gpointer data) { delete static_cast<std::string*>(data); }, held);
          stream = g_memory_input_stream_new_from_bytes(bytes);
          g_bytes_unref(bytes);
        }
      } else if (auto offset = file->image->OffsetOf(entry)) {
        // Videos and other long files come from the image as they play.
        size = static_cast<goffset>(entry.size);
        stream = NewFileRangeStream(file->image->Path(), *offset, entry.size);
      }
    } else if (file) {
      GFile* handle = g_file_new_for_path(file->path.c_str());
      GFileInputStream* fileStream = g_file_read(handle, nullptr, nullptr);
      stream = fileStream ? G_INPUT_STREAM(fileStream) : nullptr;
      if (fileStream) {
        GFileInfo* info = g_file_input_stream_query_info(fileStream, G_FILE_ATTRIBUTE_STANDARD_SIZE,
                                                         nullptr, nullptr);
        if (info) {
          size = g_file_info_get_size(info);
          g_object_unref(info);
        }
      }
      g_object_unref(handle);
    }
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

  // The page stays the host page whatever a movie asks for: a link a movie
  // opens (navigateToURL, getURL), in this window or another, goes to the
  // desktop's browser when it is a web address, and nowhere otherwise. Only
  // the program's own first load of the page is let through: a link to the
  // host page itself would reload it, and the movie and its calls with it.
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
      case LinkAction::kOpenInBrowser:
        webkit_policy_decision_ignore(decision);
        gtk_show_uri_on_window(nullptr, uri, GDK_CURRENT_TIME, nullptr);
        break;
      case LinkAction::kIgnore: webkit_policy_decision_ignore(decision); break;
    }
    return TRUE;
  }

  // The web process sees the machine's libraries and data, its own folders,
  // and of the program's only what it reads itself: the host's files and
  // Ruffle's, the extension, the call socket's folder and the drives'
  // folders (disc images are read by the program). Said once when the
  // machine allows no sandbox, as in some containers: in the call log when
  // it is on, else on standard error.
  void SetUpSandbox(const std::vector<ServedDisc>& drives) {
    // The machine does not change while the program runs: tried once.
    const std::string& why = WhyNoSandbox();
    if (!why.empty()) {
      static bool told = false;
      if (!told) {
        // In the call log when there is one, where a user looks first.
        if (CallLog::On()) {
          CallLog::Write("sandbox", "the web view runs without its sandbox: " + why);
        } else {
          std::fprintf(stderr, "tobrin: the web view runs without its sandbox: %s\n", why.c_str());
        }
        told = true;
      }
      return;
    }
    webkit_web_context_set_sandbox_enabled(context, TRUE);
    std::vector<std::string> paths = {files.hostDir, files.ruffleDir, files.extensionDir};
    const std::string& socket = channel.SocketPath();
    if (!socket.empty()) paths.push_back(socket.substr(0, socket.rfind('/')));
    for (const ServedDisc& drive : drives) {
      if (g_file_test(drive.folder.c_str(), G_FILE_TEST_IS_DIR)) paths.push_back(drive.folder);
    }
    for (const std::string& path : paths) {
      // A path must be absolute and may not hold ".." for WebKit.
      if (auto real = RealPath(path))
        webkit_web_context_add_path_to_sandbox(context, real->c_str(), TRUE);
    }
  }

  static gboolean StartPage(gpointer data) {
    auto* self = static_cast<Impl*>(data);
    self->pageStart = 0;
    if (self->stopped) return G_SOURCE_REMOVE;
    self->webProcessGone = false;
    std::vector<std::string> query;
    if (self->options.answerCallsInPage) query.push_back("calls=page");
    if (self->options.logConsole) query.push_back("log=1");
    for (const std::string& option : Drawing().pageOptions) query.push_back(option);
    if (self->pendingUrl) {
      gchar* movie = g_uri_escape_string(self->pendingUrl->c_str(), nullptr, FALSE);
      query.push_back(std::string("movie=") + movie);
      g_free(movie);
      self->pendingUrl.reset();
    }
    std::string page = kHostPage;
    for (std::size_t i = 0; i < query.size(); ++i) page += (i == 0 ? "?" : "&") + query[i];
    self->pageToLoad = page;
    webkit_web_view_load_uri(self->view, page.c_str());
    // From here, not from the page's load: a page that never loads, a web
    // process that never starts and an extension that never says hello are
    // all told.
    self->pageCheck = g_timeout_add(kPageWaitMs, &Impl::OnPageCheck, self);
    return G_SOURCE_REMOVE;
  }

  static void OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    auto* self = static_cast<Impl*>(data);
    // A load the dead web process left behind is no page.
    if (event != WEBKIT_LOAD_FINISHED || self->pageReady || self->stopped || self->webProcessGone)
      return;
    MarkStartup("page-loaded");
    self->pageReady = true;
    if (!self->channelUp) {
      self->channelCheck = g_timeout_add(kCallChannelWaitMs, &Impl::OnChannelCheck, self);
    }
    if (self->pendingUrl) self->RunLoad(*self->pendingUrl);
    self->pendingUrl.reset();
  }

  ServedRoots roots;
  HostFiles files;
  MoviePathResolver resolve;
  CallNotification onCall;
  FlashControlOptions options;
  CallChannel channel;
  bool channelUp = false;
  bool everUp = false;  // a web process of this control's said hello
  unsigned channelCheck = 0;
  unsigned pageCheck = 0;
  std::function<void()> onChannelMissing;
  std::function<void(const std::string&)> onPageFailed;
  std::function<void(const std::string&)> onWebProcessLost;
  bool stopped = false;  // a failure was reported: nothing more is
  std::function<void()> failure;
  unsigned failureReport = 0;
  RestartPolicy restarts;
  bool webProcessGone = false;    // until the page is asked for again
  bool restartAfterCall = false;  // it died while a call waited
  WebKitWebContext* context = nullptr;
  WebKitWebView* view = nullptr;
  unsigned pageStart = 0;  // until the page is asked for
  bool pageReady = false;
  std::optional<std::string> pageToLoad;  // until its navigation is decided
  std::optional<std::string> pendingUrl;
  std::optional<std::string> lastMovieUrl;  // what a new web process plays
  bool inCall = false;
  std::optional<std::u16string> pendingReply;
};

FlashControl::FlashControl(const HostFiles& files, const DiscFiles& discs,
                           std::vector<ServedDisc> drives, MoviePathResolver resolve,
                           CallNotification onCall, FlashControlOptions options)
    : m_impl(std::make_unique<Impl>(files, discs, drives, std::move(resolve), std::move(onCall),
                                    options)) {
  Impl& impl = *m_impl;
  impl.context = webkit_web_context_new();
  impl.SetUpSandbox(drives);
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
  // The page is asked for when the caller names the first movie, which then
  // starts with the page instead of after it, or else once the caller has had
  // its turn.
  impl.pageStart = g_idle_add_full(G_PRIORITY_HIGH, &Impl::StartPage, &impl, nullptr);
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
  if (m_impl->pageReady) {
    m_impl->RunLoad(url);
    return;
  }
  m_impl->pendingUrl = url;
  // The first movie is known: the page (and with it the web process) need
  // not wait for the main loop.
  if (m_impl->pageStart) {
    g_source_remove(m_impl->pageStart);
    Impl::StartPage(m_impl.get());
  }
}

void FlashControl::SetChannelMissingHandler(std::function<void()> handler) {
  m_impl->onChannelMissing = std::move(handler);
}

void FlashControl::SetPageFailedHandler(std::function<void(const std::string& why)> handler) {
  m_impl->onPageFailed = std::move(handler);
}

void FlashControl::SetWebProcessLostHandler(std::function<void(const std::string& why)> handler) {
  m_impl->onWebProcessLost = std::move(handler);
}

std::string FlashControl::ExtensionFile() const {
  // Named to the user, so without the "bin/.." it is found by.
  gchar* file = g_canonicalize_filename(
      (m_impl->files.extensionDir + "/libtobrin-calls.so").c_str(), nullptr);
  std::string named = file;
  g_free(file);
  return named;
}

std::string FlashControl::PageFile() const {
  gchar* file = g_canonicalize_filename((m_impl->files.hostDir + "/host.html").c_str(), nullptr);
  std::string named = file;
  g_free(file);
  return named;
}

void FlashControl::SetReturnValue(std::u16string_view reply) {
  if (m_impl->inCall) m_impl->pendingReply = std::u16string(reply);
}

}  // namespace flashhost
