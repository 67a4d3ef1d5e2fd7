#include "base/linux/translation.h"

#include <glib.h>
#include <libintl.h>

#include <clocale>
#include <cstdarg>

#include "base/linux/program_file.h"

namespace translation {

std::string LocaleFolder() {
  return ProgramFolder().value_or(".") + "/../share/locale";
}

void Start() {
  std::setlocale(LC_ALL, "");
  bindtextdomain(kTextDomain, LocaleFolder().c_str());
  // GTK shows UTF-8 only, and the terminal a Chinese desktop opens is UTF-8.
  bind_textdomain_codeset(kTextDomain, "UTF-8");
}

}  // namespace translation

const char* Translated(const char* english) {
  // gettext answers "" with the catalogue's header.
  if (*english == '\0') return english;
  return dgettext(translation::kTextDomain, english);
}

const char* TranslatedCount(const char* one, const char* many, unsigned long count) {
  return dngettext(translation::kTextDomain, one, many, count);
}

std::string Formatted(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  gchar* filled = g_strdup_vprintf(format, arguments);
  va_end(arguments);
  std::string text = filled ? filled : "";
  g_free(filled);
  return text;
}
