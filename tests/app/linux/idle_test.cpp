// The Linux program end to end: a still page is drawn less often, and a
// mouse press, a key and a change the movie makes by its own timer each
// bring every frame back, the screen then as it is with idling off, with
// the renderer the program chooses and with Ruffle's canvas renderer. The
// movie (tests/movies/Idle.hx, 24 frames a second) paints its mark in the
// middle of the stage, and so of the maximised window, at each change.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/linux/program_fixture.h"
#include "tests/support/linux/screen_pixels.h"

namespace {

constexpr double kMovieFrameRate = 24;
constexpr const char* kStill = "the stage is still";
constexpr const char* kAwake = "every frame again, for ";

// One change: what is done, the mark's colour after it, the movie's call
// once it is painted, and the reason the page names for drawing every frame.
struct Step {
  const char* what;
  const char* xdotool;
  uint32_t mark;
  const char* call;
  const char* reason;
};
constexpr Step kSteps[] = {
    {"a mouse press", "click 1", 0xc03030, "cTrace:pressed", "a mouse press"},
    {"a key", "key a", 0x30a030, "cTrace:key", "a key"},
    {"the movie's timer", nullptr, 0x3050c0, "cTrace:timer", "the stage changed"},
};

class IdleTest : public ProgramTest {
 protected:
  // The page's lines about its pace, in order.
  std::vector<std::string> PaceLines() {
    std::vector<std::string> lines;
    const std::string log = Content(logFile);
    const std::string mark = "idling: ";
    for (std::size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at)) {
      at += mark.size();
      lines.push_back(log.substr(at, log.find('\n', at) - at));
    }
    return lines;
  }
  bool Logged(const std::string& text) { return Content(logFile).find(text) != std::string::npos; }
  // Waits until the page's last word is that the stage is still.
  bool BecomesStill() {
    return Eventually([&] {
      const auto lines = PaceLines();
      return !lines.empty() && lines.back().rfind(kStill, 0) == 0;
    });
  }

  // Plays the movie, makes each change, and returns the screen once each
  // has shown. With idling on, each change comes while the stage is still
  // and must bring every frame back, after fewer drawings than frames.
  std::vector<ScreenPixels> PlayThrough(const std::string& renderer, bool idling) {
    std::vector<ScreenPixels> screens;
    fs::copy_file(fs::path(TOBRIN_MOVIE_DIR) / "Idle.swf", base / "disc/index.swf",
                  fs::copy_options::overwrite_existing);
    logFile = base / (renderer + (idling ? "-idling.log" : "-every-frame.log"));
    if (idling) {
      unsetenv("TOBRIN_IDLE");
    } else {
      setenv("TOBRIN_IDLE", "off", 1);
    }
    if (!renderer.empty()) setenv("TOBRIN_RENDERER", renderer.c_str(), 1);
    Start("E=cdrom:" + (base / "disc").string(), {"--log=" + logFile.string()});
    unsetenv("TOBRIN_IDLE");
    unsetenv("TOBRIN_RENDERER");
    EXPECT_TRUE(Eventually([&] { return Logged("cTrace:ready"); }, kStartTimeout));
    const std::string window = WaitForWindow("Lirasol");
    EXPECT_FALSE(window.empty()) << "no player window";
    if (window.empty()) return screens;
    EXPECT_TRUE(Eventually([&] { return Maximized(WindowState(window)); }));
    const std::string geometry = Shell("xdotool getwindowgeometry --shell " + window);
    int x = 0, y = 0, width = 0, height = 0;
    EXPECT_EQ(std::sscanf(geometry.c_str(), "WINDOW=%*d X=%d Y=%d WIDTH=%d HEIGHT=%d", &x, &y,
                          &width, &height),
              4)
        << geometry;
    const int markX = x + width / 2, markY = y + height / 2;
    Shell("xdotool mousemove " + std::to_string(markX) + " " + std::to_string(markY));

    for (const Step& step : kSteps) {
      std::size_t before = 0;
      if (idling) {
        EXPECT_TRUE(BecomesStill()) << "still before " << step.what;
        before = PaceLines().size();
      }
      if (step.xdotool) Shell(std::string("xdotool ") + step.xdotool);
      EXPECT_TRUE(Eventually([&] { return Logged(step.call); }, kStartTimeout)) << step.what;
      ScreenPixels screen;
      EXPECT_TRUE(WaitForScreen(screen,
                                [&](const ScreenPixels& shown) {
                                  return ColoursNear(shown.At(markX, markY), step.mark, 8);
                                }))
          << step.what << ": the mark never showed, " << Hex(screen.At(markX, markY)) << " at "
          << markX << "," << markY;
      screens.push_back(screen);
      if (!idling) continue;
      std::vector<std::string> lines;
      EXPECT_TRUE(Eventually([&] { return (lines = PaceLines()).size() > before; }))
          << step.what << " left the stage still";
      if (lines.size() <= before) continue;
      const std::string& awake = lines[before];
      EXPECT_EQ(awake.rfind(kAwake + std::string(step.reason), 0), 0u) << awake;
      // "... after N drawings in M ms"
      int drawings = 0, ms = 0;
      const std::size_t after = awake.find(" after ");
      EXPECT_NE(after, std::string::npos) << awake;
      if (after == std::string::npos) continue;
      EXPECT_EQ(std::sscanf(awake.c_str() + after, " after %d drawings in %d ms", &drawings, &ms),
                2)
          << awake;
      EXPECT_GT(ms, 0) << awake;
      EXPECT_LT(drawings * 1000.0 / std::max(ms, 1), kMovieFrameRate / 2)
          << "the still page was drawn at near its frame rate: " << awake;
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
    return screens;
  }

  fs::path logFile;
};

// wgpu over WebGL, whose quality the page lowers for a movie that falls
// behind, and Ruffle's canvas renderer, which the program chooses for this
// movie and whose stage is read back otherwise.
TEST_F(IdleTest, StillPageDrawsLessAndEveryChangeBringsEveryFrameBack) {
  for (const std::string renderer : {"wgpu-webgl", "canvas"}) {
    SCOPED_TRACE("renderer " + renderer);
    const std::vector<ScreenPixels> idling = PlayThrough(renderer, true);
    ASSERT_FALSE(HasFailure());
    // Drawn seldom, a still page is no movie falling behind.
    EXPECT_FALSE(Logged("quality lowered")) << Content(logFile);
    const std::vector<ScreenPixels> everyFrame = PlayThrough(renderer, false);
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(idling.size(), std::size(kSteps));
    ASSERT_EQ(everyFrame.size(), std::size(kSteps));
    for (std::size_t i = 0; i < std::size(kSteps); ++i) {
      const ScreenPixels& a = idling[i];
      const ScreenPixels& b = everyFrame[i];
      ASSERT_EQ(a.Width(), b.Width());
      ASSERT_EQ(a.Height(), b.Height());
      int differing = 0;
      for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) differing += a.At(x, y) != b.At(x, y);
      }
      EXPECT_EQ(differing, 0) << kSteps[i].what << ": the screen differs from every frame drawn";
    }
  }
}

}  // namespace
