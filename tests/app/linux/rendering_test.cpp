// The Linux program draws what courseware draws, as the Flash runtime draws
// it: filters, blend modes, masks, bitmap caching and BitmapData.draw, each
// a cell of the rendering movie (tests/movies/Rendering.hx), checked on the
// screen pixel by pixel and by what the movie read back from its copies.
// The test display has no GPU: each movie is drawn by the renderer the page
// chooses for it, anti-aliased, and a heavy one at the quality it keeps up
// at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "tests/support/linux/program_fixture.h"
#include "tests/support/linux/screen_pixels.h"

namespace {

class RenderingTest : public ProgramTest {};

// Where Ruffle 0.6.0 is known to draw otherwise than Flash: it leaves filters
// out of BitmapData.draw (ruffle-rs/ruffle#15107), so the stage's copy keeps
// its grey fill where Flash draws the red drop shadow. A Ruffle that draws
// them fails here: make this 0xff0000 then.
constexpr uint32_t kShadowInStageCopy = 0x808080;

// A pixel of a cell, in movie pixels from the stage's top-left: its colour
// when the feature is drawn as the Flash runtime draws it, and when it is left out.
struct Probe {
  const char* feature;
  int x, y;
  uint32_t drawn;
  uint32_t without;
};
constexpr Probe kProbes[] = {
    {"drop shadow", 85, 70, 0xff0000, 0xffffff},
    {"glow", 220, 46, 0x00ff00, 0xffffff},
    {"blur", 370, 70, 0x800080, 0xff0000},
    {"colour matrix", 520, 70, 0x4080ff, 0xff8040},
    {"bevel highlight", 670, 33, 0xffff00, 0x808080},
    {"bevel shadow", 670, 107, 0x0000ff, 0x808080},
    {"multiply", 70, 220, 0x484848, 0x888888},
    {"screen", 220, 220, 0xffffa0, 0x80ff80},
    {"add", 370, 220, 0xffc833, 0xaaa633},
    {"difference", 520, 220, 0x222c33, 0xffcc33},
    {"erase", 680, 230, 0x000000, 0x00ff00},
    {"alpha", 80, 380, 0x804020, 0x80c020},
    {"mask, inside", 220, 370, 0xff0000, 0x800080},
    {"mask, outside", 190, 340, 0xffffff, 0xff0000},
    {"cacheAsBitmap alpha mask", 370, 370, 0xff8080, 0xff0000},
    {"BitmapData.draw of a shape", 520, 370, 0x3366cc, 0x000000},
    {"BitmapData.draw of the stage", 665, 370, 0x0000ff, 0x808080},
    {"BitmapData.draw of the stage, its filters", 685, 370, kShadowInStageCopy, 0x808080},
};
// The cyan square the movie adds with its copies, a frame after the rest.
constexpr Probe kNextFrame = {"the next frame", 70, 520, 0x00ffff, 0xffffff};

// GPU blending rounds a channel by a step or two.
constexpr int kTolerance = 8;

TEST_F(RenderingTest, DrawsEveryFeatureAsFlashDoes) {
  // Its report, a call of its own in the log, comes once the copies are made.
  const std::string report = PlayAndReadReport("Rendering.swf", "rendered").value_or("(none)");
  EXPECT_EQ(report, "shape=3366cc;stage=0000ff;shadow=" + Hex(kShadowInStageCopy));

  const auto origin = WindowOrigin();
  ASSERT_TRUE(origin.has_value()) << "no player window";
  const auto [left, top] = *origin;

  // The screen shows the movie some seconds after its report, the first
  // frame's shaders compiled and the page composited: the cyan square says
  // the frame with the copies is up.
  ScreenPixels screen;
  EXPECT_TRUE(WaitForScreen(screen, [&](const ScreenPixels& shown) {
    return ColoursNear(shown.At(left + kNextFrame.x, top + kNextFrame.y), kNextFrame.drawn,
                       kTolerance);
  })) << "the frame with the copies never showed";
  ASSERT_FALSE(screen.Empty()) << "no screenshot";
  for (const Probe& probe : kProbes) {
    const uint32_t shown = screen.At(left + probe.x, top + probe.y);
    EXPECT_TRUE(ColoursNear(shown, probe.drawn, kTolerance))
        << probe.feature << ": expected " << Hex(probe.drawn) << ", shown " << Hex(shown) << " ("
        << Hex(probe.without) << " without it)";
  }
}

// How many pixels of the screen's rectangle from `left`, `top`, `width`
// wide and `height` high are dark, and how many a mid grey: an edge of
// black on white drawn with anti-aliasing.
std::pair<int, int> DarkAndGreyPixels(const ScreenPixels& screen, int left, int top, int width,
                                      int height) {
  int dark = 0, grey = 0;
  for (int y = top; y < top + height; ++y) {
    for (int x = left; x < left + width; ++x) {
      const uint32_t colour = screen.At(x, y);
      const int r = (colour >> 16) & 0xff, g = (colour >> 8) & 0xff, b = colour & 0xff;
      const int high = std::max({r, g, b}), low = std::min({r, g, b});
      if (high < 0x40) ++dark;
      if (low >= 0x50 && high <= 0xb0 && high - low < 0x20) ++grey;
    }
  }
  return {dark, grey};
}

TEST_F(RenderingTest, AntiAliasesAStillPagesText) {
  // Still.swf: "Quick brown fox", 40 pixels high, black on white at (20, 20).
  ASSERT_EQ(PlayAndReadReport("Still.swf", "still").value_or("(none)"), "up");
  const auto origin = WindowOrigin();
  ASSERT_TRUE(origin.has_value()) << "no player window";
  const auto [left, top] = *origin;
  ScreenPixels screen;
  std::pair<int, int> counted;
  EXPECT_TRUE(WaitForScreen(screen,
                            [&](const ScreenPixels& shown) {
                              counted = DarkAndGreyPixels(shown, left + 20, top + 20, 320, 60);
                              return counted.first > 200 && counted.second > 100;
                            }))
      << counted.first << " dark pixels, " << counted.second << " of a mid grey";
}

// The call log's lines of the page's drawing of its movies, in order.
std::string DrawingLines(const fs::path& log) {
  std::string lines, text = Content(log);
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    if (line.find(" drawing ") != std::string::npos) lines += line + "\n";
    at = end + 1;
  }
  return lines;
}

TEST_F(RenderingTest, LowersTheQualityWhileAHeavySceneFallsBehindAndRaisesItAgain) {
  // FrameRateSwing.swf, at 6 frames a second, needs wgpu (a blend mode),
  // falls behind at "high" with 1000 shapes for twelve seconds and then
  // turns light: ten shapes.
  ASSERT_TRUE(PlayAndReadReport("FrameRateSwing.swf", "light").has_value()) << "never turned light";
  const fs::path log = base / "calls.log";
  std::string lines;
  EXPECT_TRUE(Eventually(
      [&] {
        lines = DrawingLines(log);
        const std::size_t lowered = lines.find("quality lowered to");
        return lowered != std::string::npos &&
               lines.find("quality raised to", lowered) != std::string::npos;
      },
      kStartTimeout))
      << lines;
  EXPECT_NE(lines.find("at quality high (index.swf draws effects)"), std::string::npos) << lines;
}

TEST_F(RenderingTest, AShellWithoutEffectsShowsTheDropShadowOfTheLessonItLoads) {
  // Shell.swf loads Lesson.swf, a blue square with a red drop shadow.
  fs::copy_file(fs::path(TOBRIN_MOVIE_DIR) / "Lesson.swf", base / "disc/Lesson.swf");
  ASSERT_EQ(PlayAndReadReport("Shell.swf", "shell").value_or("(none)"), "up");
  const auto origin = WindowOrigin();
  ASSERT_TRUE(origin.has_value()) << "no player window";
  const auto [left, top] = *origin;
  ScreenPixels screen;
  EXPECT_TRUE(
      WaitForScreen(screen,
                    [&](const ScreenPixels& shown) {
                      return ColoursNear(shown.At(left + 60, top + 60), 0x0000ff, kTolerance) &&
                             ColoursNear(shown.At(left + 130, top + 60), 0xff0000, kTolerance);
                    }))
      << "square " << Hex(screen.At(left + 60, top + 60)) << ", shadow "
      << Hex(screen.At(left + 130, top + 60)) << " (white without it)";
}

}  // namespace
