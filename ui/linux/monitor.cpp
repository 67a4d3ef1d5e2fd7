/*
 * Asks the default display for its primary monitor, falling back to monitor 0.
 */
#include "ui/linux/monitor.h"

GdkMonitor* PrimaryMonitor() {
  GdkDisplay* display = gdk_display_get_default();
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  return monitor ? monitor : gdk_display_get_monitor(display, 0);
}
