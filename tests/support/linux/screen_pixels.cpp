/*
 * Captures the root window as a PPM through Shell and keeps its raw RGB bytes for lookups by
 * coordinate. The size is stored only after header and length have been checked, so a failed
 * capture stays Empty().
 */
#include "tests/support/linux/screen_pixels.h"

#include <cstdio>
#include <cstdlib>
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
  // The stream stops right after the largest value, so one more byte skips the blank before the
  // pixels.
  std::size_t start = static_cast<std::size_t>(header.tellg()) + 1;
  std::size_t size = static_cast<std::size_t>(width) * height * 3;
  if (ppm.size() < start + size) return shot;
  shot.m_width = width;
  shot.m_height = height;
  shot.m_rgb = ppm.substr(start, size);
  return shot;
}

uint32_t ScreenPixels::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
  std::size_t at = (static_cast<std::size_t>(y) * m_width + x) * 3;
  auto byte = [&](std::size_t i) {
    // Without the unsigned step, bytes from 0x80 up could sign-extend and spoil the other
    // channels.
    return static_cast<uint32_t>(static_cast<unsigned char>(m_rgb[i]));
  };
  return byte(at) << 16 | byte(at + 1) << 8 | byte(at + 2);
}

bool ColoursNear(uint32_t a, uint32_t b, int tolerance) {
  for (int shift : {0, 8, 16}) {
    // Converted to int first, since an unsigned difference would wrap below zero.
    const int difference =
        static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff);
    if (std::abs(difference) > tolerance) return false;
  }
  return true;
}

std::string Hex(uint32_t colour) {
  char text[8];
  std::snprintf(text, sizeof text, "%06x", colour & 0xffffff);
  return text;
}
