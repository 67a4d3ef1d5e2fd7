// How the web view and Ruffle draw a movie: on the GPU where the machine has
// one, else in software, drawing everything courseware draws.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace flashhost {

struct DrawingSetup {
  // WebKit composites the page with OpenGL (else with the CPU alone).
  bool compositeWithGl = true;
  // The host page's address options for Ruffle ("software=1",
  // "renderer=...", "quality=...", "pixelRatio=...", "idle=off"); none
  // leaves Ruffle its own choice.
  std::vector<std::string> pageOptions;
};

// Reads one environment variable; null when unset.
using EnvironmentReader = std::function<const char*(const char* name)>;

// The set-up for a machine with or without a GPU: without one, the page
// chooses each movie's renderer and keeps wgpu's quality to the movie's
// frame rate ("software=1"). TOBRIN_RENDERER,
// TOBRIN_QUALITY, TOBRIN_PIXEL_RATIO and TOBRIN_COMPOSITING ("gl" or "cpu")
// replace one choice each, for the frame-rate benchmark; TOBRIN_IDLE=off
// ("idle=off") has Ruffle draw every frame of a still stage too; values
// Ruffle or WebKit would not take are ignored.
DrawingSetup ChooseDrawingSetup(bool hasGpu, const EnvironmentReader& environment);

// Whether this user can open a GPU's render node (/dev/dri/renderD*).
bool MachineHasGpu();

}  // namespace flashhost
