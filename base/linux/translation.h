// The program's words in its user's language, as the Linux desktop gives
// them: GNU gettext's catalogue of the text domain "tobrin", found where the
// program's other files are, beside it. Where the locale names no language
// with a catalogue, or the catalogue is missing, the English written here is
// what the user reads.
//
// xgettext reads the texts out of the sources by the names below (po/).
// What the movies see (call replies, paths) never goes through them.
#pragma once

#include <string>

namespace translation {

inline constexpr char kTextDomain[] = "tobrin";

// Takes the locale from the environment and binds the program's catalogue,
// in UTF-8 whatever the locale's own encoding. First thing in main; a
// missing catalogue is no fault.
void Start();

// Where the catalogues are looked for: <prefix>/share/locale, for a program
// in <prefix>/bin.
std::string LocaleFolder();

}  // namespace translation

// The English `english` in the user's language.
const char* Translated(const char* english) __attribute__((format_arg(1)));

// The form for `count` of a text that says a number: `one` and `many` are the
// English singular and plural.
const char* TranslatedCount(const char* one, const char* many, unsigned long count)
    __attribute__((format_arg(1))) __attribute__((format_arg(2)));

// Marks a text for the catalogue where it is kept as English and translated
// where it is shown (Translated).
constexpr const char* ToTranslate(const char* english) {
  return english;
}

// A translated text with its blanks (%s, %d, ... or %1$s in a translation
// that puts them in another order) filled in, printf's way.
std::string Formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
