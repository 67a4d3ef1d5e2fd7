// The folders of the user's that the program and its web view write to: the
// home folder, the cache, the settings and the data folder (where saved
// progress lives).
// Service and kiosk accounts have a home that does not exist ("/nonexistent")
// or cannot be written; WebKit crashes on the first and cannot keep anything
// in the second. Each folder that cannot be used is replaced by one of the
// user's own under the runtime or temporary folder, in the environment,
// before GLib and WebKit first read it.
#pragma once

#include <string>

namespace userfolders {

// Call first thing in main, before any thread starts and before GLib reads
// the environment. Returns "" when saved progress is kept as usual, else
// why it will not outlive this run, in plain words.
std::string MakeUsable();

// The program's own cache folder (the user's cache folder's "tobrin"),
// made when missing; "" when it cannot be.
std::string ProgramCache();

}  // namespace userfolders
