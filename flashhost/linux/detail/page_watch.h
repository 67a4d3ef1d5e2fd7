// The watch over the host page: whether it loaded and its call channel came
// up in time, and what follows when its web process crashes. Each failure
// is reported once, and after one nothing more is.
#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <string>
#include <utility>

#include "base/linux/call_log.h"
#include "base/linux/main_loop.h"
#include "flashhost/linux/restart_policy.h"

namespace flashhost {

// How long after the page has loaded the web process extension has to say
// its handshake before the call channel is taken for broken.
inline constexpr unsigned kCallChannelWaitMs = 5000;
// How long after the page has been asked for the handshake has to come: a
// first start on a loaded two-core machine takes seconds before the page
// has loaded.
inline constexpr unsigned kPageWaitMs = 30000;

class PageWatch {
 public:
  // `restartPage` asks for the page again, with the movie played last;
  // `endWebProcess` ends the page's web process.
  PageWatch(calllog::Sink& log, std::function<void()> restartPage,
            std::function<void()> endWebProcess);
  ~PageWatch();
  PageWatch(const PageWatch&) = delete;
  PageWatch& operator=(const PageWatch&) = delete;

  // The handlers FlashControl's setters of the same names take: the first
  // failure calls one of them, from the main loop, and nothing more follows.
  void SetChannelMissingHandler(std::function<void()> handler) {
    m_onChannelMissing = std::move(handler);
  }
  void SetPageFailedHandler(std::function<void(const std::string& why)> handler) {
    m_onPageFailed = std::move(handler);
  }
  void SetWebProcessLostHandler(std::function<void(const std::string& why)> handler) {
    m_onWebProcessLost = std::move(handler);
  }

  // The page is being asked for; false once a failure was reported.
  bool AskForPage();
  // A load of the web view's finished: the page's, unless its web process
  // has gone since, and from now on its call channel is waited for.
  void PageLoaded();
  // A load of the web view's failed: true when it was the page's, and the
  // failure is reported.
  bool PageFailed(const char* uri, GError* error);
  // The web process extension sent its handshake.
  void ChannelUp() { m_channelUp = m_everUp = true; }
  // The web process ended for `reason`; a new one would play `nextMovie`.
  // While `callWaiting`, the page is asked for again only once CallEnded.
  void WebProcessEnded(WebKitWebProcessTerminationReason reason, const std::string& nextMovie,
                       bool callWaiting);
  // Ruffle's module trapped with `error` (a panic, or the engine failing
  // it): the player is dead in a live page. Its web process is ended and
  // counted as a crash, so that a fresh engine plays `nextMovie`.
  void PlayerTrapped(const std::string& error, const std::string& nextMovie, bool callWaiting);
  // The web process is replaced by a fresh one for `nextMovie`, for `why`:
  // no crash, and none counted. Said in the call log.
  void Renew(const std::string& why, const std::string& nextMovie);
  void CallEnded();

 private:
  static gboolean OnChannelCheck(gpointer data);
  static gboolean OnPageCheck(gpointer data);
  void StopChecks();
  // The page has gone with its web process: nothing of it is waited for.
  void PageGone();
  void Fail(std::function<void()> report);
  void FailForMissingChannel();
  void StartAgain(const std::string& what, const std::string& why, const std::string& nextMovie,
                  bool callWaiting);

  calllog::Sink& m_log;
  std::function<void()> m_restartPage;
  std::function<void()> m_endWebProcess;
  std::function<void()> m_onChannelMissing;
  std::function<void(const std::string&)> m_onPageFailed;
  std::function<void(const std::string&)> m_onWebProcessLost;
  bool m_pageReady = false;
  bool m_channelUp = false;
  bool m_everUp = false;  // a web process of this page's sent its handshake
  unsigned m_channelCheck = 0;
  unsigned m_pageCheck = 0;
  bool m_stopped = false;  // a failure was reported: nothing more is
  // The failure's report, posted to the main loop, dies with the watch.
  mainloop::Token m_alive = mainloop::NewToken();
  RestartPolicy m_restarts;
  bool m_webProcessGone = false;    // until the page is asked for again
  bool m_restartAfterCall = false;  // it died while a call waited
};

}  // namespace flashhost
