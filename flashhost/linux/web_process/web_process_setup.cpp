#include "flashhost/linux/web_process/web_process_setup.h"

#include <glib.h>
#include <sys/prctl.h>

#include <chrono>
#include <cstring>
#include <future>

#include "flashhost/linux/web_process/webkit_workarounds.h"

namespace flashhost {

namespace {

// WebKit starts its web process through this bwrap, and a web process whose
// sandbox cannot be set up dies at once, leaving the window white. So the
// sandbox is tried first the way WebKit sets it up (new process, network,
// IPC and host name namespaces, a /proc and /dev of its own, a private
// /tmp, and a system call filter); the empty string means it starts, else
// the reason it does not.
constexpr char kBubblewrap[] = "/usr/bin/bwrap";
// What can be seen without starting a process.
std::string WhySandboxCannotBeTried() {
  const char* disabled = g_getenv("WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS");
  if (disabled && std::strcmp(disabled, "0") != 0) {
    return "WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS is set";
  }
  // WebKit also hands bwrap a system call filter, which needs seccomp.
  if (prctl(PR_GET_SECCOMP, 0, 0, 0, 0) < 0) return "the kernel has no seccomp";
  if (!g_file_test(kBubblewrap, G_FILE_TEST_IS_EXECUTABLE)) {
    return std::string(kBubblewrap) + " is missing (Debian package bubblewrap)";
  }
  return "";
}

// Starts bwrap as WebKit does. Safe on a thread of its own: it reads no
// environment, and the child gets one of its own.
std::string WhyBubblewrapFails() {
  const gchar* argv[] = {kBubblewrap,
                         "--die-with-parent",
                         "--unshare-pid",
                         "--unshare-uts",
                         "--unshare-net",
                         "--unshare-ipc",
                         "--ro-bind",
                         "/",
                         "/",
                         "--dev",
                         "/dev",
                         "--proc",
                         "/proc",
                         "--tmpfs",
                         "/tmp",
                         "true",
                         nullptr};
  gchar* errors = nullptr;
  gint status = 0;
  GError* error = nullptr;
  const gchar* envp[] = {"PATH=/usr/bin:/bin", nullptr};
  bool ran =
      g_spawn_sync(nullptr, const_cast<gchar**>(argv), const_cast<gchar**>(envp),
                   G_SPAWN_STDOUT_TO_DEV_NULL, nullptr, nullptr, nullptr, &errors, &status, &error);
  std::string why;
  if (!ran) {
    why = error->message;
    g_error_free(error);
  } else if (!g_spawn_check_wait_status(status, nullptr)) {
    why = errors ? g_strstrip(errors) : "";
    if (why.empty()) why = "bwrap failed";
  }
  g_free(errors);
  return why;
}

// Why WebKit's sandbox cannot start ("" when it can), tried once, on a
// thread of its own from the first ask on.
std::shared_future<std::string>& SandboxProbe() {
  static std::shared_future<std::string> probe = [] {
    std::string why = WhySandboxCannotBeTried();
    if (!why.empty()) {
      std::promise<std::string> known;
      known.set_value(why);
      return known.get_future().share();
    }
    return std::async(std::launch::async, &WhyBubblewrapFails).share();
  }();
  return probe;
}

}  // namespace

// WebKit takes the languages from the locale, and under LANG=C it reports
// the language "C", on which Ruffle 0.6.0 fails to create its player
// (page/script/ruffle_0_6_0.mjs).
std::vector<std::string> PreferredLanguages() {
  std::vector<std::string> languages;
  for (const gchar* const* name = g_get_language_names(); *name; ++name) {
    std::string language = *name;
    if (language == "C" || language == "POSIX" ||
        language.find_first_of(".@") != std::string::npos) {
      continue;
    }
    for (char& c : language) {
      if (c == '_') c = '-';
    }
    languages.push_back(language);
  }
  if (languages.empty()) languages.push_back("en-US");
  return languages;
}

void PrepareWebProcessEnvironment() {
  // What this WebKit and C library need (webkit_workarounds.h).
  for (const webkit_workarounds::EnvironmentSetting& setting : webkit_workarounds::kAll) {
    g_setenv(setting.name, setting.value, FALSE);
  }
  // Trying the sandbox takes a process start, which goes on beside GTK's and
  // the splash's start rather than before the web view's.
  SandboxProbe();
}

const std::string& WhyNoSandbox() {
  return SandboxProbe().get();
}

bool SandboxTried() {
  return SandboxProbe().wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

}  // namespace flashhost
