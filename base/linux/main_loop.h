// Work handed to the GTK main loop: run once on its thread, in its turn, and
// dropped when what it belongs to is gone by then. The one way the Linux
// program posts work, from its own thread or another.
#pragma once

#include <glib.h>

#include <memory>
#include <utility>

namespace mainloop {

// What an object posts work under: it keeps one token, and work posted under
// it is dropped once the token is gone (its owner resets it, or dies).
using Token = std::shared_ptr<const bool>;
inline Token NewToken() {
  return std::make_shared<const bool>(true);
}

// Runs `work` once on the main loop at GLib's `priority`, unless `owner` (a
// Token, or any shared object the work belongs to) has gone by then. Idle
// work of one priority runs in the order it was posted. Returns the source's
// id, for g_source_remove.
template <typename Work>
guint Post(std::weak_ptr<const void> owner, Work work, int priority = G_PRIORITY_DEFAULT) {
  struct Posted {
    std::weak_ptr<const void> owner;
    Work work;
  };
  return g_idle_add_full(
      priority,
      [](gpointer data) -> gboolean {
        auto* posted = static_cast<Posted*>(data);
        if (posted->owner.lock()) posted->work();
        return G_SOURCE_REMOVE;
      },
      new Posted{std::move(owner), std::move(work)},
      [](gpointer data) { delete static_cast<Posted*>(data); });
}

}  // namespace mainloop
