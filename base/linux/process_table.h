// What /proc says of a process: its parent, its name, its resident memory.
#pragma once

#include <sys/types.h>

#include <string>

namespace processes {

// The parent of `process`, and its name (the kernel keeps 15 bytes of it)
// in `name` when given; -1 when the process is gone.
pid_t ParentOf(pid_t process, std::string* name = nullptr);

// Whether `process` descends from `ancestor`.
bool Descends(pid_t process, pid_t ancestor);

// The resident memory of `process` in KiB; 0 when it is gone.
long ResidentKiB(pid_t process);

}  // namespace processes
