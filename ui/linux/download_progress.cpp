#include "ui/linux/download_progress.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "base/linux/main_loop.h"
#include "base/text.h"

namespace {

using Clock = std::chrono::steady_clock;

// What the download thread and the main loop share; it lives until both are
// done with it.
struct Shared {
  std::shared_ptr<std::atomic<bool>> cancel;
  std::atomic<long long> received{0};
  std::atomic<long long> total{-1};
  // Written by the thread before it posts its end; read after.
  std::int32_t code = 0;
  std::exception_ptr error;
};

struct Progress {
  std::shared_ptr<Shared> shared;
  GtkWindow* owner = nullptr;
  std::string host;
  Clock::time_point start = Clock::now();
  GMainLoop* loop = nullptr;
  bool done = false;
  GtkWidget* window = nullptr;
  GtkWidget* figures = nullptr;
  GtkWidget* cancelButton = nullptr;
  unsigned showTimer = 0;
  unsigned updateTimer = 0;
};

std::string Size(long long bytes) {
  char text[32];
  if (bytes < 1024) {
    return Formatted(TranslatedCount("%lld byte", "%lld bytes", static_cast<unsigned long>(bytes)),
                     bytes);
  } else if (bytes < 1024 * 1024) {
    std::snprintf(text, sizeof text, "%.1f KiB", bytes / 1024.0);
  } else {
    std::snprintf(text, sizeof text, "%.1f MiB", bytes / (1024.0 * 1024.0));
  }
  return text;
}

gboolean Update(gpointer data) {
  auto* progress = static_cast<Progress*>(data);
  long long received = progress->shared->received;
  long long total = progress->shared->total;
  double seconds = std::chrono::duration<double>(Clock::now() - progress->start).count();
  const std::string speed = Size(seconds > 0 ? static_cast<long long>(received / seconds) : 0);
  // Translators: a download's speed, such as "12.5 KiB/s".
  const std::string rate = Formatted(Translated("%s/s"), speed.c_str());
  std::string text;
  if (total >= 0) {
    // Translators: the bytes so far, of the whole, and the speed:
    // "1.2 MiB of 3.4 MiB, 512.0 KiB/s".
    text = Formatted(Translated("%s of %s, %s"), Size(received).c_str(), Size(total).c_str(),
                     rate.c_str());
  } else {
    // Translators: the bytes so far and the speed: "1.2 MiB, 512.0 KiB/s".
    text = Formatted(Translated("%s, %s"), Size(received).c_str(), rate.c_str());
  }
  gtk_label_set_text(GTK_LABEL(progress->figures), text.c_str());
  return G_SOURCE_CONTINUE;
}

void Cancel(Progress* progress) {
  *progress->shared->cancel = true;
  gtk_widget_set_sensitive(progress->cancelButton, FALSE);
}

gboolean Show(gpointer data) {
  auto* progress = static_cast<Progress*>(data);
  progress->showTimer = 0;
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  progress->window = window;
  gtk_window_set_title(GTK_WINDOW(window), Translated(kDownloadWindowTitle));
  gtk_window_set_transient_for(GTK_WINDOW(window), progress->owner);
  gtk_window_set_position(GTK_WINDOW(window),
                          progress->owner ? GTK_WIN_POS_CENTER_ON_PARENT : GTK_WIN_POS_CENTER);
  gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
  gtk_window_set_type_hint(GTK_WINDOW(window), GDK_WINDOW_TYPE_HINT_DIALOG);
  // The player window stays above other windows; this one must show over it.
  gtk_window_set_keep_above(GTK_WINDOW(window), TRUE);
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 8);
  gtk_container_set_border_width(GTK_CONTAINER(box), 12);
  std::string from = Formatted(Translated("Downloading from %s"), progress->host.c_str());
  gtk_box_pack_start(GTK_BOX(box), gtk_label_new(from.c_str()), FALSE, FALSE, 0);
  progress->figures = gtk_label_new("");
  gtk_box_pack_start(GTK_BOX(box), progress->figures, FALSE, FALSE, 0);
  // GTK's own word for Cancel, from its catalogue, as its dialogs have it.
  progress->cancelButton = gtk_button_new_with_mnemonic(g_dgettext("gtk30", "_Cancel"));
  gtk_box_pack_end(GTK_BOX(box), progress->cancelButton, FALSE, FALSE, 0);
  gtk_container_add(GTK_CONTAINER(window), box);
  g_signal_connect_swapped(progress->cancelButton, "clicked",
                           G_CALLBACK(+[](Progress* p) { Cancel(p); }), progress);
  // Closing the window is its Cancel; the window goes when the download ends.
  g_signal_connect(window, "delete-event",
                   G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer data) -> gboolean {
                     Cancel(static_cast<Progress*>(data));
                     return TRUE;
                   }),
                   progress);
  Update(progress);
  gtk_widget_show_all(window);
  gtk_widget_grab_focus(progress->cancelButton);
  progress->updateTimer = g_timeout_add(250, &Update, progress);
  return G_SOURCE_REMOVE;
}

}  // namespace

DownloadOutcome RunDownload(GtkWindow* owner, std::u16string_view url, CurlTransport& transport,
                            const std::function<std::int32_t()>& download,
                            std::shared_ptr<std::atomic<bool>> cancel) {
  auto shared = std::make_shared<Shared>();
  shared->cancel = std::move(cancel);
  Progress progress;
  progress.shared = shared;
  progress.owner = owner;
  if (auto where = transport.SplitUrl(url)) progress.host = text::Utf16ToUtf8(where->host);
  progress.loop = g_main_loop_new(nullptr, FALSE);

  transport.ObserveProgress([shared](long long received, long long total) {
    shared->received = received;
    shared->total = total;
    return !*shared->cancel;
  });
  std::thread worker([shared, &download, &progress] {
    try {
      shared->code = download();
    } catch (...) {
      shared->error = std::current_exception();
    }
    // The main loop learns of the end on its own thread.
    mainloop::Post(
        shared,
        [&progress] {
          progress.done = true;
          g_main_loop_quit(progress.loop);
        },
        G_PRIORITY_DEFAULT_IDLE);
  });
  progress.showTimer = g_timeout_add(kProgressDelayMs, &Show, &progress);
  while (!progress.done) g_main_loop_run(progress.loop);
  worker.join();
  transport.ObserveProgress(nullptr);

  if (progress.showTimer) g_source_remove(progress.showTimer);
  if (progress.updateTimer) g_source_remove(progress.updateTimer);
  if (progress.window) gtk_widget_destroy(progress.window);
  g_main_loop_unref(progress.loop);

  DownloadOutcome outcome;
  outcome.code = shared->code;
  outcome.error = shared->error;
  // A download that ended before it saw the cancel stands.
  if (outcome.error) {
    try {
      std::rethrow_exception(outcome.error);
    } catch (const TransportCancelled&) {
      outcome.cancelled = true;
    } catch (...) {
    }
  }
  outcome.shown = progress.window != nullptr;
  outcome.bytes = shared->received;
  return outcome;
}
