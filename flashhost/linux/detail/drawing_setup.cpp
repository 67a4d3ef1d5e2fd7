#include "flashhost/linux/detail/drawing_setup.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "flashhost/linux/page/host_protocol.h"

namespace flashhost {

namespace {

bool OneOf(const char* value, std::initializer_list<const char*> names) {
  return value && std::any_of(names.begin(), names.end(),
                              [&](const char* name) { return std::strcmp(value, name) == 0; });
}

}  // namespace

DrawingSetup ChooseDrawingSetup(bool hasGpu, const EnvironmentReader& environment) {
  DrawingSetup setup;
  // Without a GPU, WebKit's OpenGL compositing runs on Mesa's software
  // rasteriser too, and costs frames.
  setup.compositeWithGl = hasGpu;
  // Drawn in software, Mesa rasterises wgpu's four samples a pixel, which
  // takes the frames a busy animation needs: the page draws each movie with
  // the renderer that keeps both its looks and its frame rate, and lowers
  // the quality only while a movie falls behind. A GPU draws every movie
  // at the quality the authors saw.
  const bool software = !hasGpu;
  std::string quality;
  std::string renderer;
  std::string pixelRatio;

  const char* compositing = environment("TOBRIN_COMPOSITING");
  if (OneOf(compositing, {"gl", "cpu"}))
    setup.compositeWithGl = std::strcmp(compositing, "gl") == 0;
  const char* chosenRenderer = environment("TOBRIN_RENDERER");
  if (OneOf(chosenRenderer, {"webgpu", "wgpu-webgl", "webgl", "canvas"})) renderer = chosenRenderer;
  const char* chosenQuality = environment("TOBRIN_QUALITY");
  if (OneOf(chosenQuality, {"low", "medium", "high", "best"})) quality = chosenQuality;
  if (const char* ratio = environment("TOBRIN_PIXEL_RATIO")) {
    char* end = nullptr;
    double value = std::strtod(ratio, &end);
    if (end != ratio && *end == '\0' && value > 0 && value <= 4) pixelRatio = ratio;
  }

  if (software) setup.pageOptions.push_back(std::string(kSoftwareOption) + "=1");
  // The page draws less while the stage is still; the tests and benchmarks
  // compare with every frame drawn.
  const bool idleOff = OneOf(environment("TOBRIN_IDLE"), {"off"});
  if (!renderer.empty()) setup.pageOptions.push_back(std::string(kRendererOption) + "=" + renderer);
  if (!quality.empty()) setup.pageOptions.push_back(std::string(kQualityOption) + "=" + quality);
  if (!pixelRatio.empty())
    setup.pageOptions.push_back(std::string(kPixelRatioOption) + "=" + pixelRatio);
  if (idleOff) setup.pageOptions.push_back(std::string(kIdleOption) + "=" + kIdleOff);
  return setup;
}

bool MachineHasGpu() {
  DIR* folder = opendir("/dev/dri");
  if (!folder) return false;
  bool found = false;
  while (dirent* entry = readdir(folder)) {
    if (std::strncmp(entry->d_name, "renderD", 7) != 0) continue;
    int fd = open((std::string("/dev/dri/") + entry->d_name).c_str(), O_RDWR | O_CLOEXEC);
    if (fd >= 0) {
      close(fd);
      found = true;
      break;
    }
  }
  closedir(folder);
  return found;
}

}  // namespace flashhost
