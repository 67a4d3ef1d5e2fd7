// What the web process is started with for the WebKitGTK it runs (2.50, as
// Debian 12 ships it) and the C library under it (glibc 2.36): each setting
// says what it answers and what to measure before it goes. A setting made
// outside the program wins over each.
#pragma once

namespace flashhost::webkit_workarounds {

struct EnvironmentSetting {
  const char* name;
  const char* value;
};

// WebKitGTK 2.50's JavaScriptCore: its optimising compiler (OMG) sets to
// work on Ruffle's 14 MiB module while Ruffle starts and takes the two
// cores Ruffle needs: the first movie starts about a second later with it,
// and calls and the load run (scripts/load) are as fast without it. Before
// removing: `scripts/bench-program --start-up` on two cores with
// JSC_useOMGJIT=true set outside, against without.
inline constexpr EnvironmentSetting kNoOptimisingCompiler{"JSC_useOMGJIT", "false"};

// glibc 2.36 under WebKitGTK 2.50 drawing in software: every frame the web
// process takes and frees buffers of megabytes (the stage read back from
// WebGL), and the C library hands the freed top of its heap back to the
// kernel each time, only to fault it in, zeroed, for the next frame. That
// cost a busy animation about 5 % of its frame rate at Ruffle's "high"
// quality on two cores (21.9 against 23.1 frames/s, docs/benchmarks.md). Up
// to 64 MiB of freed heap is kept instead (a 4K stage's frame is 32 MiB).
// Before removing: `TOBRIN_QUALITY=high scripts/bench-frame-rate` with and
// without it.
inline constexpr EnvironmentSetting kKeepFreedHeap{"GLIBC_TUNABLES",
                                                   "glibc.malloc.trim_threshold=67108864"};

inline constexpr EnvironmentSetting kAll[] = {kNoOptimisingCompiler, kKeepFreedHeap};

}  // namespace flashhost::webkit_workarounds
