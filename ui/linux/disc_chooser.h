// The file chooser that asks the user for the course disc when no drive
// holds it: a disc image or a folder.
#pragma once

#include <gtk/gtk.h>

#include <optional>
#include <string>

// Its title, which tests look for.
inline constexpr char kDiscChooserTitle[] = "Choose the course disc";

// The image or folder the user chose; nothing on Cancel.
std::optional<std::string> ChooseDiscPath(GtkWindow* owner);
