/*
 * Checks the order in which AppCore calls its platform steps: overrides append a line each to a
 * list, which the tests compare after RunStartup or RunExit. A flag decides whether the runtime
 * start succeeds, so it must be set before RunStartup.
 */
#include "app/app_core.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An application whose platform steps are recorded.
class RecordingApp : public AppCore {
 public:
  std::vector<std::string> steps;
  bool runtimeStarts = true;

 protected:
  void StartSplash() override { steps.push_back("start splash"); }
  void InitPlatform() override { steps.push_back("init platform"); }
  bool StartRuntime() override {
    steps.push_back(runtimeStarts ? "start runtime" : "start runtime: failure told");
    return runtimeStarts;
  }
  void StopRuntime() override { steps.push_back("stop runtime"); }
  void CloseSplash(int result) override {
    // The value is part of the text, so the expected "close splash 255" also pins the argument
    // AppCore passes.
    steps.push_back("close splash " + std::to_string(result));
  }
  void RunPlayerWindow() override { steps.push_back("player window"); }
};

TEST(AppCore, StartsTheRuntimeBetweenSplashAndPlayerWindow) {
  RecordingApp app;
  // False here as well as after a failed start: only the recorded steps tell the two apart.
  EXPECT_FALSE(app.RunStartup());
  EXPECT_EQ(app.steps, (std::vector<std::string>{"start splash", "init platform", "start runtime",
                                                 "close splash 255", "player window"}));
}

TEST(AppCore, ARuntimeThatCannotStartLeavesTheSplashUp) {
  RecordingApp app;
  app.runtimeStarts = false;
  EXPECT_FALSE(app.RunStartup());
  EXPECT_EQ(app.steps, (std::vector<std::string>{"start splash", "init platform",
                                                 "start runtime: failure told"}));
}

TEST(AppCore, ExitStopsTheRuntimeWhetherOrNotItStarted) {
  for (bool starts : {true, false}) {
    SCOPED_TRACE(starts);
    RecordingApp app;
    app.runtimeStarts = starts;
    app.RunStartup();
    // Startup leaves five steps when the runtime starts and three when it fails; only those added
    // after this count belong to the exit.
    const std::size_t before = app.steps.size();
    app.RunExit();
    EXPECT_EQ(std::vector<std::string>(app.steps.begin() + before, app.steps.end()),
              (std::vector<std::string>{"stop runtime"}));
  }
}

}  // namespace
