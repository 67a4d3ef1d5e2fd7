#include "tests/support/linux/screen_pixels.h"

#include <sstream>

#include "tests/support/linux/program_fixture.h"

ScreenPixels ScreenPixels::Take() {
  // Binary PPM: "P6", width, height and the largest value, blank-separated,
  // one blank, then the pixels.
  std::string ppm = Shell("import -window root -depth 8 ppm:-");
  std::istringstream header(ppm);
  std::string magic;
  int width = 0, height = 0, largest = 0;
  header >> magic >> width >> height >> largest;
  ScreenPixels shot;
  if (!header || magic != "P6" || largest != 255 || width <= 0 || height <= 0) return shot;
  std::size_t start = static_cast<std::size_t>(header.tellg()) + 1;
  std::size_t size = static_cast<std::size_t>(width) * height * 3;
  if (ppm.size() < start + size) return shot;
  shot.width_ = width;
  shot.height_ = height;
  shot.rgb_ = ppm.substr(start, size);
  return shot;
}

uint32_t ScreenPixels::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  std::size_t at = (static_cast<std::size_t>(y) * width_ + x) * 3;
  auto byte = [&](std::size_t i) {
    return static_cast<uint32_t>(static_cast<unsigned char>(rgb_[i]));
  };
  return byte(at) << 16 | byte(at + 1) << 8 | byte(at + 2);
}
