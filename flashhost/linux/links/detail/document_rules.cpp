#include "flashhost/linux/links/detail/document_rules.h"

#include <gio/gio.h>

#include <algorithm>
#include <array>

#include "base/text.h"

namespace flashhost {

namespace {

// Names of programs and launchers, on Windows and here, in lower case.
constexpr std::array<std::string_view, 20> kProgramExtensions = {
    "exe", "com", "bat", "cmd", "msi", "scr", "pif",     "lnk",      "vbs", "vbe",
    "wsf", "ps1", "sh",  "run", "bin", "csh", "desktop", "appimage", "jar", "apk"};

// What GIO calls programs and launchers; their kinds are of these too
// (a shell script is a kind of text, which is why these go first).
constexpr std::array<const char*, 16> kProgramTypes = {"application/x-executable",
                                                       "application/x-sharedlib",
                                                       "application/x-pie-executable",
                                                       "application/x-shellscript",
                                                       "application/x-desktop",
                                                       "application/x-ms-dos-executable",
                                                       "application/x-msdownload",
                                                       "application/x-msi",
                                                       "application/x-ms-shortcut",
                                                       "application/x-bat",
                                                       "application/x-java-archive",
                                                       "application/vnd.appimage",
                                                       "application/x-iso9660-appimage",
                                                       "application/x-perl",
                                                       "text/x-python",
                                                       "application/x-ruby"};

constexpr std::array<const char*, 10> kDocumentTypes = {
    "application/pdf",          "text/plain",
    "application/rtf",          "application/msword",
    "application/vnd.ms-excel", "application/vnd.ms-powerpoint",
    "application/vnd.ms-works", "application/postscript",
    "application/epub+zip",     "application/xhtml+xml"};

constexpr std::array<std::string_view, 5> kDocumentFamilies = {
    "image/", "audio/", "video/", "application/vnd.openxmlformats-officedocument.",
    "application/vnd.oasis.opendocument."};

bool IsA(const std::string& type, const char* kind) {
  return !type.empty() && g_content_type_is_a(type.c_str(), kind);
}

bool IsProgramType(const std::string& type) {
  return std::any_of(kProgramTypes.begin(), kProgramTypes.end(),
                     [&](const char* kind) { return IsA(type, kind); });
}

bool IsDocumentType(const std::string& type) {
  return std::any_of(kDocumentTypes.begin(), kDocumentTypes.end(),
                     [&](const char* kind) { return IsA(type, kind); }) ||
         std::any_of(kDocumentFamilies.begin(), kDocumentFamilies.end(),
                     [&](std::string_view family) { return text::StartsWith(type, family); });
}

}  // namespace

std::string DescribedType(const std::string& type) {
  gchar* description = g_content_type_get_description(type.c_str());
  std::string described = description ? description : type;
  g_free(description);
  return described;
}

std::string WhyAProgram(std::string_view name, const std::string& type, const std::string& sniffed,
                        bool executable) {
  std::size_t dot = name.rfind('.');
  if (dot != std::string_view::npos) {
    std::string extension(name.substr(dot + 1));
    for (char& c : extension) c = g_ascii_tolower(c);
    if (std::find(kProgramExtensions.begin(), kProgramExtensions.end(), extension) !=
        kProgramExtensions.end()) {
      return "a program or launcher (." + extension + "), not a document";
    }
  }
  if (executable) return "it may be run as a program (its execute permission is set)";
  for (const std::string& kind : {type, sniffed}) {
    if (IsProgramType(kind)) return "a program or launcher (" + DescribedType(kind) + ")";
  }
  return "";
}

std::string WhyNotADocument(std::string_view name, const std::string& type,
                            const std::string& sniffed, bool executable) {
  std::string why = WhyAProgram(name, type, sniffed, executable);
  if (why.empty() && !IsDocumentType(type)) {
    why = "not a kind of document a course hands out (" + DescribedType(type) + ")";
  }
  return why;
}

}  // namespace flashhost
