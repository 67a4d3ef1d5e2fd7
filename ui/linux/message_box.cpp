/*
 * Turns a UTF-16 message into UTF-8, logs it and then runs a modal GTK dialog until it is
 * answered. Logging comes first, so the text is in the log while the box is still open.
 */
#include "ui/linux/message_box.h"

#include <string>

#include "base/program_name.h"
#include "base/text.h"
#include "ui/linux/dialog_run.h"

void ShowMessageBox(GtkWindow* owner, std::u16string_view text, MessageIcon icon,
                    calllog::Sink& log) {
  GtkMessageType type = icon == MessageIcon::kWarning ? GTK_MESSAGE_WARNING
                        : icon == MessageIcon::kStop  ? GTK_MESSAGE_ERROR
                                                      : GTK_MESSAGE_OTHER;
  std::string message = text::Utf16ToUtf8(text);
  log.Write("message", message);
  // The "%s" format keeps percent signs in the message literal: "50% done" appears as written.
  GtkWidget* dialog =
      gtk_message_dialog_new(owner, GTK_DIALOG_MODAL, type, GTK_BUTTONS_OK, "%s", message.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), text::Utf16ToUtf8(ProgramName()).c_str());
  if (!owner) gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
  // The player window stays above other windows; its messages must too.
  gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
  RunDialog(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
}
