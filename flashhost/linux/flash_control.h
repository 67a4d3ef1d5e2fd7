// The Linux program's Flash control: a web view playing movies in Ruffle.
// It stands where the Flash host library's control stands on Windows: the
// player window loads movies into it, and a movie's call reaches the window,
// which returns its reply while the movie waits.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/linux/call_log.h"
#include "flashhost/linux/calls/call_bridge.h"
#include "flashhost/linux/serving/host_files.h"
#include "flashhost/linux/serving/served_files.h"

namespace flashhost {

// The local file a movie path names (drive letters mapped, relative paths
// taken from the current folder), or nothing.
using MoviePathResolver = std::function<std::optional<std::string>(std::u16string_view path)>;

struct FlashControlOptions {
  // Calls are answered with null inside the page, never reaching the program:
  // the baseline that the call benchmark measures against.
  bool answerCallsInPage = false;
  // The page's console (the movie's trace() lines, Ruffle's warnings and
  // errors) goes to the call log.
  bool logConsole = false;
};

class FlashControl {
 public:
  // Movies may read the CD-ROM drives `drives`, whose disc images `discs`
  // holds, and nothing else of the user's. `onCall` answers each call while
  // the movie waits; whatever it throws is lost after the movie has been
  // given null. `log` outlives the control.
  FlashControl(const HostFiles& files, const disc::DiscFiles& discs, std::vector<ServedDisc> drives,
               MoviePathResolver resolve, CallNotification onCall, calllog::Sink& log,
               FlashControlOptions options = {});
  ~FlashControl();
  FlashControl(const FlashControl&) = delete;
  FlashControl& operator=(const FlashControl&) = delete;

  // The web view; the caller puts it into its window. The page is asked for,
  // and with it the web process started, as the control is made: Ruffle
  // loads meanwhile. It draws frames only while the view is mapped (a page
  // out of sight gets no animation frames); an offscreen window will do.
  GtkWidget* Widget() const;

  // Lets a movie (or the host) take the whole screen.
  void EnableFullScreen(bool enable);

  // Replaces the movie in layer 0 with the one at `path`. Only layer 0 plays;
  // a path that resolves to nothing leaves the current movie playing.
  void LoadMovie(int layer, std::u16string_view path);

  // A web process that dies (it crashed, was killed or ran out of memory)
  // is started again with the movie LoadMovie loaded last, as RestartPolicy
  // decides. Each of these is called when the page cannot play; after one
  // of them, nothing more is.

  // The page's call channel is not up kCallChannelWaitMs after the page has
  // loaded or kPageWaitMs after it was asked for (see PageWatch), or every web process died
  // before it was: the web process extension did not load.
  void SetChannelMissingHandler(std::function<void()> handler);
  // The host page could not be loaded, for the web view's reason `why`.
  void SetPageFailedHandler(std::function<void(const std::string& why)> handler);
  // The web process kept dying; `why` says how it ended last, in plain words.
  void SetWebProcessLostHandler(std::function<void(const std::string& why)> handler);
  // A link the movie opened names a web address or a document that nothing
  // on this computer opens: `text` says so in plain words, once for each
  // kind of file.
  void SetNothingOpensHandler(std::function<void(const std::string& text)> handler);
  // A movie's first frame has been drawn in the web view: called once for
  // each movie loaded, and again when a new web process plays it.
  void SetFirstFrameHandler(std::function<void()> handler);
  // The file of the web process extension that carries the page's calls.
  std::string ExtensionFile() const;
  // The host page's file.
  std::string PageFile() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace flashhost
