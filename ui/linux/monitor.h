// The monitor the program's windows are placed on.
#pragma once

#include <gtk/gtk.h>

// The primary monitor, else the first one; null when the display has none.
GdkMonitor* PrimaryMonitor();
