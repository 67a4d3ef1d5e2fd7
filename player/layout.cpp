/*
 * Plain arithmetic on pixel rectangles and points, without any call to the window system.
 */
#include "player/layout.h"

Rect NormalPlacement() {
  return {kNormalLeft, kNormalTop, kNormalLeft + kNormalWidth, kNormalTop + kNormalHeight};
}

Rect ScreenRectInClient(std::int32_t screenWidth, std::int32_t screenHeight, Point clientOrigin) {
  // With the client origin at (100, 50), a 1920 by 1080 screen becomes (-100, -50, 1820, 1030).
  return {-clientOrigin.x, -clientOrigin.y, screenWidth - clientOrigin.x,
          screenHeight - clientOrigin.y};
}

Rect FlashPlacement(std::int32_t clientWidth, std::int32_t clientHeight) {
  return {0, 0, clientWidth, clientHeight};
}

// A 32 wide icon in a 30 wide client gives -1 / 2 = 0.
Point IconPosition(std::int32_t clientWidth, std::int32_t clientHeight, std::int32_t iconWidth,
                   std::int32_t iconHeight) {
  // C++ division truncates toward zero, as required for a negative margin.
  return {(clientWidth - iconWidth + 1) / 2, (clientHeight - iconHeight + 1) / 2};
}
