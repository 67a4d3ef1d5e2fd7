// Folders a run of the program makes for itself, named for its process
// ("PREFIXPID-XXXXXX"): the run removes its own at its end, and a later run
// removes those of runs that died before theirs.
#pragma once

#include <functional>
#include <string>

namespace runfolders {

// A new folder in `parent`, only this user's; "" when none can be made.
std::string Make(const std::string& parent, const std::string& prefix);

// Calls `remove` with each folder in `parent` that a run of this user's made
// and that is no longer running.
void ForEachLeftover(const std::string& parent, const std::string& prefix,
                     const std::function<void(const std::string& folder)>& remove);

}  // namespace runfolders
