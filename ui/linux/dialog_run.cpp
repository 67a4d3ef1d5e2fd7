#include "ui/linux/dialog_run.h"

#include <algorithm>
#include <vector>

namespace {

// Innermost last: a dialog may run over another.
std::vector<GtkDialog*> g_running;
bool g_ending = false;

}  // namespace

gint RunDialog(GtkDialog* dialog) {
  if (g_ending) return GTK_RESPONSE_NONE;
  g_running.push_back(dialog);
  gint response = gtk_dialog_run(dialog);
  g_running.erase(std::find(g_running.begin(), g_running.end(), dialog));
  return g_ending ? GTK_RESPONSE_NONE : response;
}

void EndDialogs() {
  g_ending = true;
  // gtk_dialog_run returns once its loop runs again, after this.
  for (GtkDialog* dialog : std::vector<GtkDialog*>(g_running)) {
    gtk_dialog_response(dialog, GTK_RESPONSE_NONE);
  }
}
