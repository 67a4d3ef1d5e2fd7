// The test X server's screen, pixel by pixel: what a movie drew, as the user
// sees it.
#pragma once

#include <cstdint>
#include <string>

class ScreenPixels {
 public:
  // The whole screen as it is now; Empty() when it could not be taken.
  static ScreenPixels Take();

  bool Empty() const { return width_ == 0; }
  // 0xRRGGBB; 0 outside the screen.
  uint32_t At(int x, int y) const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::string rgb_;  // 3 bytes a pixel, row by row
};
