// The Linux program's modal dialogs (message boxes, the disc chooser) run
// through here, so that a signal ends the program at once even while one
// waits for the user.
#pragma once

#include <gtk/gtk.h>

// Runs the dialog until the user answers it; GTK_RESPONSE_NONE, at once and
// without showing it, once the program is ending.
gint RunDialog(GtkDialog* dialog);

// The program is ending: the dialogs that wait for the user are answered
// GTK_RESPONSE_NONE, and later ones are not shown.
void EndDialogs();
