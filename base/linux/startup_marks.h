// Marks of the steps from start to a movie's first call, for the start-up
// benchmark: with TOBRIN_STARTUP_MARKS=1 in the environment each step writes
// "tobrin-startup STEP SECONDS" (wall-clock seconds since the epoch) to
// standard error, once. Off otherwise, at the cost of one test.
#pragma once

void MarkStartup(const char* step);
