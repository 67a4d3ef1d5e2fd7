// The Linux program's entry: the application's start-up, then its exit step.
#include <gtk/gtk.h>

#include "app/linux/tobrin_app.h"
#include "flashhost/linux/flash_control.h"

int main(int argc, char** argv) {
  flashhost::PrepareWebProcessEnvironment();
  gtk_init(&argc, &argv);
  CTobrinApp app;
  app.RunStartup();
  app.RunExit();
  return 0;
}
