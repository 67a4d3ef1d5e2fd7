// Plays the call benchmark movie in the Flash host and prints the median
// round trip of one host call, in milliseconds. With --baseline the page answers
// the calls itself (null), which is the baseline Ruffle's own call path sets.
//
// Usage: flash_call_bench STAGE_DIR MOVIE [--baseline]
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/text.h"
#include "bridge/call_request.h"
#include "bridge/dispatcher.h"
#include "flashhost/linux/flash_control.h"
#include "flashhost/linux/web_process/web_process_setup.h"
#include "tests/support/recording_host.h"

namespace {

constexpr int kCallsPerBatch = 1000;  // as the movie makes them
constexpr guint kTimeoutSeconds = 120;

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s STAGE_DIR MOVIE [--baseline]\n", argv[0]);
    return 2;
  }
  flashhost::PrepareWebProcessEnvironment();
  gtk_init(&argc, &argv);
  const bool baseline = argc > 3 && std::strcmp(argv[3], "--baseline") == 0;
  const std::string movie = argv[2];
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  std::string report;
  RecordingHost host;
  flashhost::FlashControlOptions options;
  // With the page answering, the handler below gets no report, so the baseline run has to poll the
  // page for it.
  options.answerCallsInPage = baseline;
  disc::DiscFiles discs;
  calllog::NullLog noLog;
  flashhost::FlashControl control(
      flashhost::HostFilesUnder(argv[1]), discs, {},
      [&](std::u16string_view) -> std::optional<std::string> { return movie; },
      [&](std::u16string_view request) -> std::optional<std::u16string> {
        // The movie hands over its timings as a call whose name starts with benchReport:. It is
        // caught before AnswerCall, where such a name matches no command and the numbers would be
        // lost.
        std::string name = text::Utf16ToUtf8(ParseCallName(request));
        if (name.rfind("benchReport:", 0) == 0) {
          report = name.substr(std::strlen("benchReport:"));
          g_main_loop_quit(loop);
          return std::nullopt;
        }
        return AnswerCall(request, host);
      },
      noLog, options);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 800, 600);
  gtk_container_add(GTK_CONTAINER(window), control.Widget());
  gtk_widget_show_all(window);
  control.LoadMovie(0, u"bench");
  // A movie that sends no report must not hang the run: after 120 seconds the loop ends with the
  // report still empty, which leads to exit code 1. The comma expression yields 0, so the timer
  // fires once.
  g_timeout_add_seconds(
      kTimeoutSeconds, [](gpointer l) { return g_main_loop_quit(static_cast<GMainLoop*>(l)), 0; },
      loop);
  // GLib callbacks get a single pointer, so what the poll needs travels together. It lives in
  // main's frame, which outlasts the loop.
  struct Poll {
    WebKitWebView* view;
    std::string* report;
    GMainLoop* loop;
  } poll{WEBKIT_WEB_VIEW(control.Widget()), &report, loop};
  if (baseline) {
    // The page answered every call itself; its last one is the report.
    g_timeout_add(
        200,
        [](gpointer data) -> gboolean {
          auto* p = static_cast<Poll*>(data);
          webkit_web_view_evaluate_javascript(
              p->view, "tobrinHost.lastPageCall()", -1, nullptr, nullptr, nullptr,
              [](GObject* view, GAsyncResult* result, gpointer data) {
                auto* p = static_cast<Poll*>(data);
                JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view),
                                                                             result, nullptr);
                // A failed evaluation is passed over; the next tick asks again.
                if (!value) return;
                gchar* text = jsc_value_to_string(value);
                std::string name = text;
                g_free(text);
                g_object_unref(value);
                // Until the movie is done the page's last call may be another one; the prefix
                // tells that the report is there.
                if (name.rfind("benchReport:", 0) == 0) {
                  *p->report = name.substr(std::strlen("benchReport:"));
                  g_main_loop_quit(p->loop);
                }
              },
              p);
          return G_SOURCE_CONTINUE;
        },
        &poll);
  }
  g_main_loop_run(loop);
  // "[t1,t2,...]": milliseconds per batch.
  std::vector<double> batches;
  // strtod moves p past each number, and other characters are skipped one by one: "[512,498.5]"
  // gives 512 and 498.5.
  for (char* p = report.data(); *p;) {
    if (*p >= '0' && *p <= '9') {
      batches.push_back(std::strtod(p, &p));
    } else {
      ++p;
    }
  }
  if (batches.empty()) {
    std::fprintf(stderr, "no report from the movie\n");
    return 1;
  }
  std::sort(batches.begin(), batches.end());
  // The upper of the two middle batches when their count is even; a median batch of 250 ms over
  // 1000 calls prints 0.2500.
  double median = batches[batches.size() / 2] / kCallsPerBatch;
  std::printf("%.4f\n", median);
  return 0;
}
