// The file chooser that asks the user for the course disc when no drive
// holds it: a disc image or a folder.
#pragma once

#include <gtk/gtk.h>

#include <optional>
#include <string>

#include "base/linux/translation.h"

// Its title in English, which tests look for; the user reads it translated.
inline constexpr const char* kDiscChooserTitle = ToTranslate("Choose the course disc");

// The image or folder the user chose; nothing on Cancel.
std::optional<std::string> ChooseDiscPath(GtkWindow* owner);
