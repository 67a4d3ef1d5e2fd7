// Where the player window and its Flash control go, in pixels.
#pragma once

#include <cstdint>

struct Rect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;

  std::int32_t Width() const { return right - left; }
  std::int32_t Height() const { return bottom - top; }
  friend bool operator==(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
  }
};

struct Point {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; }
};

// The player window's normal placement on every screen, in screen pixels; it
// returns there when restored.
inline constexpr std::int32_t kNormalLeft = 512;
inline constexpr std::int32_t kNormalTop = 192;
inline constexpr std::int32_t kNormalWidth = 1050;
inline constexpr std::int32_t kNormalHeight = 850;

// kNormal* as a rectangle.
Rect NormalPlacement();

// The screen rectangle (0, 0, width, height) as seen from a client area whose
// top-left corner lies at `clientOrigin` on the screen: moved, same size.
Rect ScreenRectInClient(std::int32_t screenWidth, std::int32_t screenHeight, Point clientOrigin);

// Where the Flash control goes after a size change: the whole client area.
Rect FlashPlacement(std::int32_t clientWidth, std::int32_t clientHeight);

// Where the icon is drawn in a minimised window's client area: centred, with
// the halves rounded as the signed division of the original does (toward 0).
Point IconPosition(std::int32_t clientWidth, std::int32_t clientHeight, std::int32_t iconWidth,
                   std::int32_t iconHeight);
