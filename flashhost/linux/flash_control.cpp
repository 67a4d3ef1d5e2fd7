#include "flashhost/linux/flash_control.h"

#include <webkit2/webkit2.h>

#include "base/linux/main_loop.h"
#include "base/linux/startup_marks.h"
#include "flashhost/linux/calls/call_channel.h"
#include "flashhost/linux/detail/drawing_setup.h"
#include "flashhost/linux/detail/first_movie.h"
#include "flashhost/linux/detail/page_watch.h"
#include "flashhost/linux/detail/web_view_setup.h"
#include "flashhost/linux/links/desktop_links.h"
#include "flashhost/linux/links/navigation_policy.h"
#include "flashhost/linux/page/host_protocol.h"
#include "flashhost/linux/page/page_address.h"
#include "flashhost/linux/page/page_console.h"
#include "flashhost/linux/serving/scheme_server.h"
#include "flashhost/linux/web_process/sandbox_paths.h"
#include "flashhost/linux/web_process/web_process_memory.h"
#include "flashhost/linux/web_process/web_process_sandbox.h"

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
       MoviePathResolver resolveMovie, CallNotification onCall, calllog::Sink& callLog,
       FlashControlOptions controlOptions)
      : roots(hostFiles.hostDir, hostFiles.ruffleDir, &discs, std::move(drives)),
        files(hostFiles),
        resolve(std::move(resolveMovie)),
        log(callLog),
        options(controlOptions),
        calls(std::move(onCall), [this] { watch.CallEnded(); }),
        channel([this](const std::string& request) { return calls.Answer(request); },
                [this] { watch.ChannelUp(); },
                [this](char kind, const std::string& text) { ReceiveReport(kind, text); }),
        watch(
            callLog, [this] { RestartPage(); },
            [this] { webkit_web_view_terminate_web_process(view); }) {}

  // The page is gone with its web process; the movie, its calls and the
  // course's state in the program are not.
  static void OnWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                                     gpointer data) {
    auto* self = static_cast<Impl*>(data);
    self->watch.WebProcessEnded(reason, self->lastMovieUrl.value_or(kHostPage),
                                self->calls.InCall());
  }

  // The page's reports: its events, the movie's links, and lines for the log.
  void ReceiveReport(char kind, const std::string& text) {
    if (kind == kTrapEvent) {
      watch.PlayerTrapped(text, lastMovieUrl.value_or(kHostPage), calls.InCall());
      return;
    }
    if (kind == kFirstFrameEvent) {
      ShowFirstFrame(text);
      return;
    }
    // Each link the movie asks for, several in a frame too: the web view
    // would have opened one of them.
    if (kind == kLinkRequest) {
      links.Open(text);
      return;
    }
    flashhost::ReceiveReport(kind, text, log);
  }

  // While a movie loads, and while a new web process starts after a crash,
  // the view and the page show the last stage's colour rather than white.
  void ShowFirstFrame(const std::string& colour) {
    MarkStartup("first-frame");
    // Read once for each web process: every movie's first frame shows the
    // window or ends a switch, and /proc is read process by process.
    if (memoryBound.AwaitsFirstMovie()) {
      if (auto held = WebProcessResidentKiB()) memoryBound.FirstMovieDrawn(*held);
    }
    GdkRGBA rgba;
    if (!colour.empty() && gdk_rgba_parse(&rgba, colour.c_str())) {
      stageColour = colour;
      webkit_web_view_set_background_color(view, &rgba);
    }
    if (onFirstFrame) onFirstFrame();
  }

  // A web process that has grown past its bound is replaced at a movie
  // switch, as after a crash but counted as none: an engine that leaks with
  // every movie cannot then take the machine down. Never while a movie
  // waits for a call's reply.
  bool RenewIfGrown(const std::string& nextMovie) {
    if (calls.InCall()) return false;
    const std::optional<long> held = WebProcessResidentKiB();
    if (!held || !memoryBound.Exceeded(*held)) return false;
    const long bound = *memoryBound.BoundKiB();
    memoryBound.NewWebProcess();
    watch.Renew("the web process holds " + std::to_string(*held / 1024) +
                    " MiB, past its bound of " + std::to_string(bound / 1024) + " MiB",
                nextMovie);
    return true;
  }

  void RestartPage() {
    if (pageStart) return;
    pageStart = mainloop::Post(
        alive, [this] { StartPage(); }, G_PRIORITY_HIGH);
  }

  static gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent, const gchar* uri, GError* error,
                               gpointer data) {
    // No error page of WebKit's for the host page: the caller tells the user.
    return static_cast<Impl*>(data)->watch.PageFailed(uri, error);
  }

  static void OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    if (event == WEBKIT_LOAD_FINISHED) static_cast<Impl*>(data)->watch.PageLoaded();
  }

  // A message to the extension rather than a script run from here: the
  // result of a script would need a JavaScript engine of its own in this
  // process, megabytes for nothing.
  void SendLoad(const std::string& url) {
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
      self->firstMovie.Asked(request, self->lastMovieUrl);
      return;
    }
    ServeSchemeRequest(request, self->roots);
  }

  // The page, and with it a web process, is asked for at once: starting the
  // web process and loading Ruffle take seconds, and go on while the caller
  // finds its first movie. After a crash the new page asks for the movie
  // played last.
  void StartPage() {
    pageStart = 0;
    firstMovie.NewPage();
    if (!watch.AskForPage()) return;
    PageAddressOptions address;
    address.answerCallsInPage = options.answerCallsInPage;
    address.logConsole = options.logConsole;
    address.drawing = Drawing().pageOptions;
    address.stageColour = stageColour;
    const std::string page = HostPageAddress(address);
    MarkStartup("page-asked");
    navigation->ExpectPage(page);
    webkit_web_view_load_uri(view, page.c_str());
  }

  ServedRoots roots;
  HostFiles files;
  MoviePathResolver resolve;
  calllog::Sink& log;
  FlashControlOptions options;
  DesktopLinks links{roots, log};
  CallBridge calls;
  CallChannel channel;
  PageWatch watch;
  FirstMovie firstMovie;
  WebKitWebContext* context = nullptr;
  WebKitWebView* view = nullptr;
  std::unique_ptr<NavigationPolicy> navigation;
  unsigned pageStart = 0;  // until the page is asked for
  mainloop::Token alive = mainloop::NewToken();
  std::optional<std::string> lastMovieUrl;  // what the page plays, and a new web process
  std::string stageColour;                  // the last movie's, once its first frame is drawn
  MemoryBound memoryBound = MemoryBound::FromEnvironment();
  std::function<void()> onFirstFrame;
};

FlashControl::FlashControl(const HostFiles& files, const disc::DiscFiles& discs,
                           std::vector<ServedDisc> drives, MoviePathResolver resolve,
                           CallNotification onCall, calllog::Sink& log, FlashControlOptions options)
    : m_impl(std::make_unique<Impl>(files, discs, drives, std::move(resolve), std::move(onCall),
                                    log, options)) {
  Impl& impl = *m_impl;
  MarkStartup("control-making");
  impl.context = NewPageContext(&Impl::OnSchemeRequest, &impl);
  SetUpSandbox(impl.context, SandboxPaths(files, impl.channel.SocketPath(), drives), log);
  MarkStartup("sandbox-set");
  g_signal_connect(impl.context, "initialize-web-extensions",
                   G_CALLBACK(&Impl::OnInitializeExtensions), &impl);
  impl.view = NewPageView(impl.context, Drawing().compositeWithGl);
  impl.navigation = std::make_unique<NavigationPolicy>(impl.view, impl.links);
  g_signal_connect(impl.view, "load-changed", G_CALLBACK(&Impl::OnLoadChanged), &impl);
  g_signal_connect(impl.view, "load-failed", G_CALLBACK(&Impl::OnLoadFailed), &impl);
  g_signal_connect(impl.view, "web-process-terminated", G_CALLBACK(&Impl::OnWebProcessTerminated),
                   &impl);
  impl.StartPage();
}

FlashControl::~FlashControl() {
  Impl& impl = *m_impl;
  impl.navigation.reset();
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
  // The page that has had its first movie takes the load message; one that
  // waits for it gets this, now or as soon as it asks.
  if (m_impl->firstMovie.Answered()) {
    if (m_impl->RenewIfGrown(url)) return;
    m_impl->SendLoad(url);
  } else {
    m_impl->firstMovie.Answer(url);
  }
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

}  // namespace flashhost
