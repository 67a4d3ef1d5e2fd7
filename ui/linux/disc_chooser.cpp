#include "ui/linux/disc_chooser.h"

#include "ui/linux/dialog_run.h"

namespace {

// The chooser opens files; a folder is chosen with a button of its own.
constexpr gint kPlayFolderResponse = 1;

// GTK's own words for its own buttons, from its catalogue: they read as every
// other file chooser's on the desktop.
const char* GtkWords(const char* english) {
  return g_dgettext("gtk30", english);
}

}  // namespace

std::optional<std::string> ChooseDiscPath(GtkWindow* owner) {
  GtkWidget* dialog = gtk_file_chooser_dialog_new(
      Translated(kDiscChooserTitle), owner, GTK_FILE_CHOOSER_ACTION_OPEN, GtkWords("_Cancel"),
      GTK_RESPONSE_CANCEL, Translated("Play this _folder"), kPlayFolderResponse, GtkWords("_Open"),
      GTK_RESPONSE_ACCEPT, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
  GtkFileFilter* images = gtk_file_filter_new();
  gtk_file_filter_set_name(images, Translated("Disc images (.iso)"));
  gtk_file_filter_add_mime_type(images, "application/x-cd-image");
  gtk_file_filter_add_mime_type(images, "application/x-iso9660-image");
  gtk_file_filter_add_pattern(images, "*.iso");
  gtk_file_filter_add_pattern(images, "*.ISO");
  gtk_file_chooser_add_filter(chooser, images);
  GtkFileFilter* all = gtk_file_filter_new();
  gtk_file_filter_set_name(all, Translated("All files"));
  gtk_file_filter_add_pattern(all, "*");
  gtk_file_chooser_add_filter(chooser, all);

  std::optional<std::string> chosen;
  gint response = RunDialog(GTK_DIALOG(dialog));
  gchar* path = nullptr;
  if (response == GTK_RESPONSE_ACCEPT) {
    path = gtk_file_chooser_get_filename(chooser);
  } else if (response == kPlayFolderResponse) {
    // A folder selected in the list, else the folder shown.
    path = gtk_file_chooser_get_filename(chooser);
    if (!path || !g_file_test(path, G_FILE_TEST_IS_DIR)) {
      g_free(path);
      path = gtk_file_chooser_get_current_folder(chooser);
    }
  }
  if (path) chosen = path;
  g_free(path);
  gtk_widget_destroy(dialog);
  return chosen;
}
