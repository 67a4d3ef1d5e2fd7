// The Linux program's entry: the command line, the application's start-up,
// then its exit step.
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <signal.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/linux/application.h"
#include "base/linux/call_log.h"
#include "base/linux/file_call_log.h"
#include "base/linux/standard_error.h"
#include "base/linux/startup_marks.h"
#include "base/linux/translation.h"
#include "base/linux/user_folders.h"
#include "base/program_name.h"
#include "base/text.h"
#include "flashhost/linux/calls/call_channel.h"
#include "flashhost/linux/web_process/web_process_setup.h"
#include "player/linux/player_window.h"
#include "ui/linux/dialog_run.h"

namespace {

// Being told to end is the movie's "flashClose": the run ends, then the exit
// step, which takes the web processes and the call socket's folder with it. A
// message box or the disc chooser waiting for the user does not hold it up.
void EndOnSignals() {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    g_unix_signal_add(
        signal,
        [](gpointer) -> gboolean {
          EndDialogs();
          PlayerWindow::EndRun();
          return G_SOURCE_CONTINUE;
        },
        nullptr);
  }
}

}  // namespace

int main(int argc, char** argv) {
  MarkStartup("program-started");
  translation::Start();
  // Before any thread starts and GLib reads the environment.
  const std::string progressLost = userfolders::MakeUsable();
  flashhost::PrepareWebProcessEnvironment();
  // GTK takes its own options (--display and the like) first.
  const bool hasDisplay = gtk_init_check(&argc, &argv);
  const std::string program = text::Utf16ToUtf8(ProgramName());
  const CommandLine line =
      ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), &Translated);
  switch (line.action) {
    case CommandLine::Action::kHelp:
      std::fputs(UsageText(program, &Translated).c_str(), stdout);
      return 0;
    case CommandLine::Action::kVersion:
      std::printf("%s %s\n", program.c_str(), TOBRIN_VERSION);
      std::fputs(Translated("A player for Flash courseware discs, with the Ruffle emulator.\n"),
                 stdout);
      return 0;
    case CommandLine::Action::kUsageError: {
      // Translators: what was wrong with the command line, then the program's name.
      const char* seeHelp = Translated("%s (see %s --help)");
      TellOnStandardError(Formatted(seeHelp, line.error.c_str(), program.c_str()));
      return kExitBadArgument;
    }
    case CommandLine::Action::kPlay: break;
  }
  std::unique_ptr<calllog::Sink> log;
  if (line.log) {
    log = calllog::FileLog::Open(*line.log);
    if (!log) {
      TellOnStandardError(Formatted(Translated("cannot write the log %s"), line.log->c_str()));
      return kExitBadArgument;
    }
  } else {
    log = std::make_unique<calllog::NullLog>();
  }
  if (!hasDisplay) {
    TellOnStandardError(Translated("cannot open the display"));
    return kExitRuntimeMissing;
  }
  if (!progressLost.empty()) calllog::Report(*log, "progress", progressLost);
  EndOnSignals();
  flashhost::CallChannel::RemoveLeftovers();
  Application app(*log);
  if (line.path && !app.UseDisc(*line.path)) return app.ExitStatus();
  app.RunStartup();
  app.RunExit();
  return app.ExitStatus();
}
