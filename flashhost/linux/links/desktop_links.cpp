#include "flashhost/linux/links/desktop_links.h"

#include <gio/gio.h>
#include <glib/gstdio.h>
#include <gtk/gtk.h>
#include <sys/stat.h>
#include <sys/statfs.h>

#include <filesystem>
#include <fstream>
#include <system_error>

#include "base/linux/run_folders.h"
#include "base/linux/translation.h"
#include "base/linux/user_folders.h"
#include "flashhost/linux/links/detail/document_rules.h"
#include "flashhost/linux/links/detail/link_address.h"
#include "flashhost/linux/page/host_protocol.h"
#include "flashhost/linux/serving/served_stream.h"

namespace flashhost {

namespace {

constexpr char kCopiesFolder[] = "documents";
constexpr char kRunPrefix[] = "run-";
// Enough of a file for GIO to tell its kind by its bytes.
constexpr std::size_t kSniffedBytes = 4096;
// An address in the log is cut after this many bytes: a hostile movie's
// may be long.
constexpr std::size_t kLoggedAddress = 200;

std::string Logged(std::string_view address) {
  return address.size() <= kLoggedAddress ? std::string(address)
                                          : std::string(address.substr(0, kLoggedAddress)) + "...";
}

// Whether a file on a folder disc may be run. A disc's own file systems
// (ISO 9660, UDF) and Windows' (FAT, NTFS, exFAT) keep no such permission:
// Linux shows every file on them as runnable, so there it says nothing.
bool MayBeRun(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || (info.st_mode & 0111) == 0) return false;
  struct statfs system {};
  if (statfs(path.c_str(), &system) != 0) return true;
  switch (static_cast<unsigned long>(system.f_type)) {
    case 0x9660:      // ISO 9660
    case 0x15013346:  // UDF
    case 0x4d44:      // FAT
    case 0x5346544e:  // NTFS
    case 0x7366746e:  // NTFS, ntfs3
    case 0x2011bab0:  // exFAT
      return false;
    default: return true;
  }
}

std::string FirstBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes(kSniffedBytes, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

std::string GuessType(const std::string& name, const std::string* bytes) {
  gchar* type =
      g_content_type_guess(name.empty() ? nullptr : name.c_str(),
                           bytes ? reinterpret_cast<const guchar*>(bytes->data()) : nullptr,
                           bytes ? bytes->size() : 0, nullptr);
  std::string guessed = type;
  g_free(type);
  return guessed;
}

GAppLaunchContext* NewLaunchContext() {
  if (GdkDisplay* display = gdk_display_get_default()) {
    return G_APP_LAUNCH_CONTEXT(gdk_display_get_app_launch_context(display));
  }
  return g_app_launch_context_new();
}

// Starts `app` on `uri`; "" when it started, else why not.
std::string Launch(GAppInfo* app, const std::string& uri) {
  GAppLaunchContext* context = NewLaunchContext();
  GList* uris = g_list_append(nullptr, const_cast<char*>(uri.c_str()));
  GError* error = nullptr;
  bool started = g_app_info_launch_uris(app, uris, context, &error);
  g_list_free(uris);
  g_object_unref(context);
  if (started) return "";
  std::string why = error ? error->message : "it did not start";
  if (error) g_error_free(error);
  return why;
}

}  // namespace

// A file of a disc image being copied out, which is opened once it is all
// there, unless its DesktopLinks is gone by then.
struct DesktopLinks::CopyOut {
  std::weak_ptr<const void> alive;
  DesktopLinks* links;
  std::string copy;
  std::string named;
};

DesktopLinks::DesktopLinks(const ServedRoots& roots, calllog::Sink& log)
    : m_roots(roots), m_log(log) {
  const std::string cache = userfolders::ProgramCache();
  if (cache.empty()) return;
  m_copiesParent = cache + "/" + kCopiesFolder;
  runfolders::ForEachLeftover(m_copiesParent, kRunPrefix, [](const std::string& folder) {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  });
}

DesktopLinks::~DesktopLinks() {
  if (m_copies.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(m_copies, ignored);
}

void DesktopLinks::Open(std::string_view uri) {
  LinkedPlace place = ReadLink(uri);
  switch (place.kind) {
    case LinkedPlace::Kind::kWeb: OpenWebAddress(place.address); break;
    case LinkedPlace::Kind::kDiscFile: OpenDiscFile(place.address); break;
    case LinkedPlace::Kind::kNothing:
      Say("refused " + Logged(uri) + ": neither a web address nor a file on a disc");
      break;
  }
}

void DesktopLinks::OpenWebAddress(const std::string& address) {
  const std::string scheme = address.substr(0, address.find(':'));
  GAppInfo* browser = g_app_info_get_default_for_uri_scheme(scheme.c_str());
  if (!browser) {
    SayNothingOpens("x-scheme-handler/" + scheme,
                    Formatted(Translated("No web browser is set up on this computer to open %s."),
                              Logged(address).c_str()));
    return;
  }
  std::string why = Launch(browser, address);
  Say(why.empty() ? "opened " + Logged(address) + " in " + g_app_info_get_name(browser)
                  : "failed " + Logged(address) + ": " + why);
  g_object_unref(browser);
}

void DesktopLinks::OpenDiscFile(const std::string& discPath) {
  const std::string named = DrivePathOf(discPath);
  std::optional<disc::ServedFile> file = m_roots.Resolve(discPath);
  if (!file) {
    Say("failed " + named + ": no such file on the disc");
    return;
  }
  // A program by its name is refused before anything is copied; what a
  // file without a telling name is, its bytes say.
  const std::string name = file->path.substr(file->path.rfind('/') + 1);
  std::string why = WhyAProgram(name, GuessType(name, nullptr), "", false);
  if (!why.empty()) {
    Say("refused " + named + ": " + why);
    return;
  }
  if (file->image) {
    CopyOutAndOpen(*file, discPath);
    return;
  }
  OpenDocument(file->path, named, MayBeRun(file->path));
}

void DesktopLinks::OpenDocument(const std::string& path, const std::string& named,
                                bool executable) {
  const std::string name = path.substr(path.rfind('/') + 1);
  const std::string bytes = FirstBytes(path);
  const std::string type = GuessType(name, &bytes);
  std::string why = WhyNotADocument(name, type, GuessType("", &bytes), executable);
  if (!why.empty()) {
    Say("refused " + named + ": " + why);
    return;
  }
  GAppInfo* app = g_app_info_get_default_for_type(type.c_str(), FALSE);
  if (!app) {
    SayNothingOpens(type, Formatted(Translated("No application on this computer opens %s files, "
                                               "so %s cannot be shown."),
                                    DescribedType(type).c_str(), named.c_str()));
    return;
  }
  GFile* file = g_file_new_for_path(path.c_str());
  gchar* uri = g_file_get_uri(file);
  why = Launch(app, uri);
  Say(why.empty()
          ? "opened " + named + " (" + DescribedType(type) + ") in " + g_app_info_get_name(app)
          : "failed " + named + ": " + why);
  g_free(uri);
  g_object_unref(file);
  g_object_unref(app);
}

void DesktopLinks::CopyOutAndOpen(const disc::ServedFile& file, const std::string& discPath) {
  const std::string named = DrivePathOf(discPath);
  if (m_copies.empty()) {
    if (!m_copiesParent.empty() && g_mkdir_with_parents(m_copiesParent.c_str(), 0700) == 0) {
      m_copies = runfolders::Make(m_copiesParent, kRunPrefix);
    }
    if (m_copies.empty()) {
      Say("failed " + named + ": the program's cache folder cannot be written");
      return;
    }
  }
  // Below the disc's own path, so that files of one name in two folders
  // stay apart; a file copied out once is opened again as it is.
  const std::string copy = m_copies + "/" + discPath.substr(std::string_view(kDiscPrefix).size());
  if (g_file_test(copy.c_str(), G_FILE_TEST_IS_REGULAR)) {
    OpenDocument(copy, named, false);
    return;
  }
  goffset size = 0;
  GInputStream* in = OpenServedFile(file, size);
  std::error_code made;
  std::filesystem::create_directories(std::filesystem::path(copy).parent_path(), made);
  // Under another name until it is whole.
  const std::string part = copy + ".part";
  GFile* target = g_file_new_for_path(part.c_str());
  GFileOutputStream* out =
      in && !made ? g_file_replace(target, nullptr, FALSE, G_FILE_CREATE_PRIVATE, nullptr, nullptr)
                  : nullptr;
  g_object_unref(target);
  if (!out) {
    if (in) g_object_unref(in);
    Say("failed " + named + ": it cannot be copied out of the disc image");
    return;
  }
  // A long video is copied without holding up the movie.
  g_output_stream_splice_async(
      G_OUTPUT_STREAM(out), in,
      static_cast<GOutputStreamSpliceFlags>(G_OUTPUT_STREAM_SPLICE_CLOSE_SOURCE |
                                            G_OUTPUT_STREAM_SPLICE_CLOSE_TARGET),
      G_PRIORITY_DEFAULT, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<CopyOut> pending(static_cast<CopyOut*>(data));
        GError* error = nullptr;
        gssize copied = g_output_stream_splice_finish(G_OUTPUT_STREAM(source), result, &error);
        if (error) g_error_free(error);
        if (!pending->alive.lock()) return;
        const std::string part = pending->copy + ".part";
        if (copied < 0 || g_rename(part.c_str(), pending->copy.c_str()) != 0) {
          g_unlink(part.c_str());
          pending->links->Say("failed " + pending->named +
                              ": it cannot be copied out of the disc image");
          return;
        }
        pending->links->OpenDocument(pending->copy, pending->named, false);
      },
      new CopyOut{m_alive, this, copy, named});
  g_object_unref(out);
  g_object_unref(in);
}

void DesktopLinks::Say(const std::string& text) {
  if (m_log.IsEnabled()) m_log.Write("link", text);
}

void DesktopLinks::SayNothingOpens(const std::string& kind, const std::string& text) {
  Say("failed: " + text);
  if (m_nothingOpens && m_toldNothingOpens.FirstTime(kind)) m_nothingOpens(text);
}

}  // namespace flashhost
