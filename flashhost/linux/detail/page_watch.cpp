#include "flashhost/linux/detail/page_watch.h"

#include "base/linux/main_loop.h"
#include "base/linux/startup_marks.h"
#include "base/linux/translation.h"
#include "flashhost/linux/page/host_protocol.h"

namespace flashhost {

PageWatch::PageWatch(calllog::Sink& log, std::function<void()> restartPage,
                     std::function<void()> endWebProcess)
    : m_log(log),
      m_restartPage(std::move(restartPage)),
      m_endWebProcess(std::move(endWebProcess)) {}

PageWatch::~PageWatch() {
  StopChecks();
}

bool PageWatch::AskForPage() {
  if (m_stopped) return false;
  m_webProcessGone = false;
  // From here, not from the page's load: a page that never loads, a web
  // process that never starts and an extension that never sends its handshake are
  // all reported.
  m_pageCheck = g_timeout_add(kPageWaitMs, &PageWatch::OnPageCheck, this);
  return true;
}

void PageWatch::PageLoaded() {
  // A load the dead web process left behind is no page.
  if (m_pageReady || m_stopped || m_webProcessGone) return;
  MarkStartup("page-loaded");
  m_pageReady = true;
  if (!m_channelUp) {
    m_channelCheck = g_timeout_add(kCallChannelWaitMs, &PageWatch::OnChannelCheck, this);
  }
}

bool PageWatch::PageFailed(const char* uri, GError* error) {
  if (m_pageReady || m_webProcessGone || m_stopped || !uri || !g_str_has_prefix(uri, kHostPage) ||
      g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED)) {
    return false;
  }
  std::string why = error ? error->message : "";
  Fail([this, why] {
    if (m_onPageFailed) m_onPageFailed(why);
  });
  return true;
}

gboolean PageWatch::OnChannelCheck(gpointer data) {
  auto* self = static_cast<PageWatch*>(data);
  self->m_channelCheck = 0;
  if (!self->m_channelUp) self->FailForMissingChannel();
  return G_SOURCE_REMOVE;
}

gboolean PageWatch::OnPageCheck(gpointer data) {
  auto* self = static_cast<PageWatch*>(data);
  self->m_pageCheck = 0;
  if (!self->m_channelUp) self->FailForMissingChannel();
  return G_SOURCE_REMOVE;
}

void PageWatch::StopChecks() {
  if (m_channelCheck) g_source_remove(m_channelCheck);
  if (m_pageCheck) g_source_remove(m_pageCheck);
  m_channelCheck = m_pageCheck = 0;
}

// The caller hears of a failure once, from the main loop rather than from
// inside WebKit's signal: it shows a message box, whose loop runs on.
void PageWatch::Fail(std::function<void()> report) {
  if (m_stopped) return;
  m_stopped = true;
  StopChecks();
  mainloop::Post(m_alive, std::move(report), G_PRIORITY_DEFAULT_IDLE);
}

void PageWatch::FailForMissingChannel() {
  Fail([this] {
    if (m_onChannelMissing) m_onChannelMissing();
  });
}

// The page is gone with its web process; the movie, its calls and the
// course's state in the program are not.
void PageWatch::WebProcessEnded(WebKitWebProcessTerminationReason reason,
                                const std::string& nextMovie, bool callWaiting) {
  // Ended by the program itself, on its way out.
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API || m_stopped) return;
  // The log's line in English, the user's message in the user's language.
  const char* why = reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT
                        ? ToTranslate("it used more memory than the web view allows")
                        : ToTranslate("it crashed or was killed");
  StartAgain(std::string("the web process that plays the movies ended (") + why + ")",
             Translated(why), nextMovie, callWaiting);
}

void PageWatch::PlayerTrapped(const std::string& error, const std::string& nextMovie,
                              bool callWaiting) {
  if (m_stopped || m_webProcessGone) return;
  // Seen on a busy machine as WebKit's engine reporting "Out of bounds
  // memory access" while Ruffle creates its renderer: the trap may be the
  // engine's own, so the next try gets a fresh one.
  m_webProcessGone = true;
  m_endWebProcess();
  StartAgain("Ruffle stopped in the page (" + error + ") and its web process was ended",
             Formatted(Translated("Ruffle, which plays them, stopped with the error \"%s\""),
                       error.c_str()),
             nextMovie, callWaiting);
}

void PageWatch::PageGone() {
  StopChecks();
  m_pageReady = false;
  m_channelUp = false;
  m_webProcessGone = true;
}

void PageWatch::Renew(const std::string& why, const std::string& nextMovie) {
  if (m_stopped || m_webProcessGone) return;
  PageGone();
  m_log.Write("web-process", why + ": a fresh one starts with " + nextMovie);
  m_endWebProcess();
  m_restartPage();
}

void PageWatch::StartAgain(const std::string& what, const std::string& why,
                           const std::string& nextMovie, bool callWaiting) {
  PageGone();
  if (!m_restarts.RestartAfterCrash(RestartPolicy::Clock::now())) {
    calllog::Report(m_log, "web-process",
                    what + ", " + std::to_string(kCrashesToGiveUp) + " times within " +
                        std::to_string(kCrashWindow.count()) + " s: it is not started again");
    // One that never came up at all died of the extension it loads.
    if (!m_everUp) {
      FailForMissingChannel();
    } else {
      Fail([this, why] {
        if (m_onWebProcessLost) m_onWebProcessLost(why);
      });
    }
    return;
  }
  calllog::Report(m_log, "web-process", what + "; a new one starts with " + nextMovie);
  if (callWaiting) {
    // The movie's call waits in a nested loop (a download, a message):
    // the new page's calls would come in while it does.
    m_restartAfterCall = true;
  } else {
    m_restartPage();
  }
}

void PageWatch::CallEnded() {
  if (!m_restartAfterCall) return;
  m_restartAfterCall = false;
  m_restartPage();
}

}  // namespace flashhost
