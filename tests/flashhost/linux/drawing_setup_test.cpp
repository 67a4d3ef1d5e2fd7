/*
 * Checks how ChooseDrawingSetup turns the presence of a GPU and a few environment variables into a
 * compositing choice and a list of page options. One loop runs the whole table: each row's
 * variables reach the function through a lookup callback instead of the process's environment, so
 * rows cannot affect one another. Both results are then compared with the row.
 */
#include "flashhost/linux/detail/drawing_setup.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using flashhost::ChooseDrawingSetup;
using flashhost::DrawingSetup;

namespace {

struct Case {
  const char* what;
  bool hasGpu;
  std::map<std::string, std::string> environment;
  bool compositeWithGl;
  // Compared as a whole vector, so order counts: "software=1" comes before a renderer, quality or
  // idle option.
  std::vector<std::string> pageOptions;
};

TEST(DrawingSetup, FollowsTheMachineAndTakesOnlyValuesRuffleAndWebKitKnow) {
  const std::vector<Case> cases = {
      {"a GPU: WebKit composites with it, Ruffle keeps its own quality", true, {}, true, {}},
      {"a quality for a GPU", true, {{"TOBRIN_QUALITY", "best"}}, true, {"quality=best"}},
      {"software: CPU compositing, the page chooses", false, {}, false, {"software=1"}},
      {"the benchmark's canvas renderer",
       false,
       {{"TOBRIN_RENDERER", "canvas"}},
       false,
       {"software=1", "renderer=canvas"}},
      {"a renderer Ruffle does not know", true, {{"TOBRIN_RENDERER", "canvas&log=1"}}, true, {}},
      {"a quality", false, {{"TOBRIN_QUALITY", "low"}}, false, {"software=1", "quality=low"}},
      {"an unknown quality keeps the machine's",
       false,
       {{"TOBRIN_QUALITY", "8x8"}},
       false,
       {"software=1"}},
      {"", true, {{"TOBRIN_QUALITY", "8x8"}}, true, {}},
      {"compositing chosen both ways", false, {{"TOBRIN_COMPOSITING", "gl"}}, true, {"software=1"}},
      {"", true, {{"TOBRIN_COMPOSITING", "cpu"}}, false, {}},
      {"unknown compositing", true, {{"TOBRIN_COMPOSITING", "always"}}, true, {}},
      {"a pixel ratio", true, {{"TOBRIN_PIXEL_RATIO", "0.75"}}, true, {"pixelRatio=0.75"}},
      {"pixel ratios that are no ratio", true, {{"TOBRIN_PIXEL_RATIO", "0"}}, true, {}},
      {"", true, {{"TOBRIN_PIXEL_RATIO", "-1"}}, true, {}},
      {"", true, {{"TOBRIN_PIXEL_RATIO", "5"}}, true, {}},
      {"", true, {{"TOBRIN_PIXEL_RATIO", "0.5&x"}}, true, {}},
      {"", true, {{"TOBRIN_PIXEL_RATIO", ""}}, true, {}},
      {"idling off", false, {{"TOBRIN_IDLE", "off"}}, false, {"software=1", "idle=off"}},
      {"idling on unless off", true, {{"TOBRIN_IDLE", "on"}}, true, {}},
  };
  for (const Case& c : cases) {
    // A variable the row leaves out gives nullptr, as getenv does, which keeps "unset" apart from
    // "set but empty", the case of the empty TOBRIN_PIXEL_RATIO row. The pointer returned lies
    // inside c.environment, which outlives the call.
    DrawingSetup setup = ChooseDrawingSetup(c.hasGpu, [&](const char* name) -> const char* {
      auto found = c.environment.find(name);
      return found == c.environment.end() ? nullptr : found->second.c_str();
    });
    std::string environment;
    // Some rows have an empty description, so the variables are what identifies them in a failure
    // message.
    for (const auto& [name, value] : c.environment) environment += name + "=" + value + " ";
    EXPECT_EQ(setup.compositeWithGl, c.compositeWithGl) << c.what << " " << environment;
    EXPECT_EQ(setup.pageOptions, c.pageOptions) << c.what << " " << environment;
  }
}

}  // namespace
