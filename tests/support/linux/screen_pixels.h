// The test X server's screen, pixel by pixel: what a movie drew, as the user
// sees it.
#pragma once

#include <cstdint>
#include <string>

// 0xRRGGBB colours within `tolerance` of each other on every channel.
bool ColoursNear(uint32_t a, uint32_t b, int tolerance);
// "rrggbb", for messages.
std::string Hex(uint32_t colour);

class ScreenPixels {
 public:
  // The whole screen as it is now; Empty() when it could not be taken.
  static ScreenPixels Take();

  bool Empty() const { return m_width == 0; }
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  // 0xRRGGBB; 0 outside the screen.
  uint32_t At(int x, int y) const;

 private:
  int m_width = 0;
  int m_height = 0;
  std::string m_rgb;  // 3 bytes a pixel, row by row
};
