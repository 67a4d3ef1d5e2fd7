#include "base/linux/user_folders.h"

#include <glib.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "base/linux/translation.h"

namespace userfolders {

namespace {

// A folder this user can write in: made when missing.
bool CanWriteIn(const std::string& path) {
  if (!g_path_is_absolute(path.c_str())) return false;
  if (g_mkdir_with_parents(path.c_str(), 0700) != 0) return false;
  return g_file_test(path.c_str(), G_FILE_TEST_IS_DIR) && access(path.c_str(), W_OK | X_OK) == 0;
}

// A folder only this user may enter, or not.
bool IsPrivate(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
         (info.st_mode & 077) == 0;
}

// Where the folders that stand in go: the runtime folder, which the
// session gives the user alone, else a folder of the user's own in the
// temporary folder. Made on first use.
const std::string& StandInRoot() {
  static const std::string root = [] {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime && IsPrivate(runtime)) {
      std::string folder = std::string(runtime) + "/tobrin";
      if (CanWriteIn(folder) && IsPrivate(folder)) return folder;
    }
    // Someone else may have taken the usual name first: then one of a name
    // no one can guess.
    std::string folder = std::string(g_get_tmp_dir()) + "/tobrin-user-" + std::to_string(getuid());
    mkdir(folder.c_str(), 0700);
    if (IsPrivate(folder)) return folder;
    std::string pattern = "tobrin-user-" + std::to_string(getuid()) + "-XXXXXX";
    gchar* made = g_dir_make_tmp(pattern.c_str(), nullptr);
    folder = made ? made : "";
    g_free(made);
    return folder;
  }();
  return root;
}

// The home folder as GLib will read it: $HOME, else the account's.
std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  if (const passwd* account = getpwuid(getuid())) {
    if (account->pw_dir) return account->pw_dir;
  }
  return "";
}

// The folder an XDG variable names, else its place below the home folder.
std::string XdgFolder(const char* variable, const std::string& home, const char* belowHome) {
  const char* value = std::getenv(variable);
  if (value && g_path_is_absolute(value)) return value;
  return home + "/" + belowHome;
}

// Points `variable` at a stand-in named `name`; false when none can be made.
bool StandIn(const char* variable, const char* name) {
  if (StandInRoot().empty()) return false;
  std::string folder = StandInRoot() + "/" + name;
  if (!CanWriteIn(folder)) return false;
  setenv(variable, folder.c_str(), 1);
  return true;
}

}  // namespace

std::string MakeUsable() {
  const std::string home = HomeFolder();
  const bool homeMissing =
      !g_path_is_absolute(home.c_str()) || !g_file_test(home.c_str(), G_FILE_TEST_IS_DIR);
  if (homeMissing) StandIn("HOME", "home");
  const std::string usedHome = std::getenv("HOME") ? std::getenv("HOME") : home;
  if (!CanWriteIn(XdgFolder("XDG_CACHE_HOME", usedHome, ".cache"))) {
    StandIn("XDG_CACHE_HOME", "cache");
  }
  // Where input methods leave their notes.
  if (!CanWriteIn(XdgFolder("XDG_CONFIG_HOME", usedHome, ".config"))) {
    StandIn("XDG_CONFIG_HOME", "config");
  }
  const char* given = std::getenv("XDG_DATA_HOME");
  const std::string data = XdgFolder("XDG_DATA_HOME", usedHome, ".local/share");
  if (!CanWriteIn(data)) {
    StandIn("XDG_DATA_HOME", "data");
    return Formatted(Translated("progress in a course will not outlive this run: %s cannot be "
                                "written"),
                     data.c_str());
  }
  // Whatever goes below a stand-in home is gone with it.
  if (homeMissing && !(given && g_path_is_absolute(given))) {
    return home.empty() ? std::string(Translated("progress in a course will not outlive this run: "
                                                 "the home folder is not set"))
                        : Formatted(Translated("progress in a course will not outlive this run: "
                                               "the home folder %s does not exist"),
                                    home.c_str());
  }
  return "";
}

std::string ProgramCache() {
  std::string folder = std::string(g_get_user_cache_dir()) + "/tobrin";
  return CanWriteIn(folder) ? folder : "";
}

}  // namespace userfolders
