#include "flashhost/linux/web_process/web_process_memory.h"

#include <gtest/gtest.h>

namespace {

using flashhost::MemoryBound;

TEST(MemoryBound, GrowsFromWhatEachWebProcessHeldAfterItsFirstMovie) {
  MemoryBound bound;
  // Nothing is past a bound not known yet.
  EXPECT_FALSE(bound.Exceeded(1 << 30));
  bound.FirstMovieDrawn(400 * 1024);
  // Later movies of the same process do not move it.
  bound.FirstMovieDrawn(900 * 1024);
  EXPECT_EQ(bound.BoundKiB(), 600 * 1024);
  EXPECT_FALSE(bound.Exceeded(600 * 1024));
  EXPECT_TRUE(bound.Exceeded(600 * 1024 + 1));
  // A fresh process's first movie sets it anew.
  bound.NewWebProcess();
  EXPECT_FALSE(bound.Exceeded(1 << 30));
  bound.FirstMovieDrawn(200 * 1024);
  EXPECT_EQ(bound.BoundKiB(), 300 * 1024);

  MemoryBound fixed(MemoryBound::kGrowth, 1024);
  EXPECT_TRUE(fixed.Exceeded(1025));
  fixed.FirstMovieDrawn(400 * 1024);
  EXPECT_EQ(fixed.BoundKiB(), 1024);
}

TEST(MemoryBound, TheProgramsOwnWebProcessIsNoneBeforeItStarts) {
  // This test runs no web process of its own.
  EXPECT_EQ(flashhost::WebProcessResidentKiB(), std::nullopt);
}

}  // namespace
