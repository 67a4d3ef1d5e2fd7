// The Linux program's sound and video end to end: real Ruffle in the real
// web view plays into a private PulseAudio, whose recording the tests listen
// to, and draws on the test X server, whose screen they read.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "tests/support/linux/program_fixture.h"
#include "tests/support/linux/screen_pixels.h"
#include "tests/support/linux/sound_server.h"

namespace {

using Clock = std::chrono::system_clock;

// When the call log wrote the first line holding `text`: its time stamp,
// "YYYY-MM-DD HH:MM:SS.mmm" in local time.
std::optional<Clock::time_point> LoggedAt(const fs::path& log, const std::string& text) {
  std::ifstream in(log);
  for (std::string line; std::getline(in, line);) {
    if (line.find(text) == std::string::npos) continue;
    std::tm local{};
    int milliseconds = 0;
    if (std::sscanf(line.c_str(), "%d-%d-%d %d:%d:%d.%d", &local.tm_year, &local.tm_mon,
                    &local.tm_mday, &local.tm_hour, &local.tm_min, &local.tm_sec,
                    &milliseconds) != 7) {
      return std::nullopt;
    }
    local.tm_year -= 1900;
    local.tm_mon -= 1;
    local.tm_isdst = -1;
    return Clock::from_time_t(std::mktime(&local)) + std::chrono::milliseconds(milliseconds);
  }
  return std::nullopt;
}

// Near enough for a solid colour that went through a video codec's YUV.
constexpr int kVideoTolerance = 32;

class MediaTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    callLog = base / "calls.log";  // there, a failure prints it
    ASSERT_EQ(sound.Error(), "");
    setenv("PULSE_SERVER", sound.Address().c_str(), 1);
  }
  void TearDown() override {
    unsetenv("PULSE_SERVER");
    ProgramTest::TearDown();
  }

  // Plays `movie` as the disc's first movie, with the call log on.
  void StartMovie(const std::string& movie) {
    for (const char* name : {"index.swf", "book.swf"}) {
      fs::copy_file(fs::path(TOBRIN_MOVIE_DIR) / movie, base / "disc" / name,
                    fs::copy_options::overwrite_existing);
    }
    Start("C=fixed:/;E=cdrom:" + (base / "disc").string(), {"--log=" + callLog.string()});
  }

  SoundServer sound;
  fs::path callLog;
};

TEST_F(MediaTest, SoundPlaysFromTheFirstFrameWithoutAClick) {
  constexpr double kToneHertz = 740;  // tone.mp3, tests/movies/CMakeLists.txt
  StartMovie("SoundProbe.swf");
  std::optional<Clock::time_point> started;
  ASSERT_TRUE(Eventually([&] { return (started = LoggedAt(callLog, " call soundStarted ")); },
                         kStartTimeout));
  // No input goes to the window: the sound must not wait for any.
  std::optional<SoundServer::Tone> tone;
  ASSERT_TRUE(Eventually([&] { return (tone = sound.Heard(kToneHertz)).has_value(); }))
      << sound.Error();
  EXPECT_LT(tone->from - *started, std::chrono::seconds(2));
}

// Each video file a solid colour and a tone, made in tests/movies/CMakeLists.txt.
struct Clip {
  const char* file;
  int x, y;  // where the movie shows it, 160x120 pixels
  unsigned colour;
  double hertz;
};
constexpr Clip kClips[] = {
    {"spark_mp3.flv", 40, 40, 0xE04030, 600},
    {"h264_aac.flv", 240, 40, 0x3050E0, 1000},
    {"spark_aac.flv", 440, 40, 0x30C050, 1400},
};

TEST_F(MediaTest, VideoFilesShowTheirPicturesAndPlayTheirSound) {
  // Of each clip's four seconds: more than a blip, less than all, as Ruffle's
  // stream sound may stutter while it starts on a busy machine.
  constexpr double kHeardSeconds = 2;
  std::ofstream list(base / "disc/clips.txt");
  for (const Clip& clip : kClips) {
    fs::copy_file(fs::path(TOBRIN_MOVIE_DIR) / clip.file, base / "disc" / clip.file);
    list << clip.file << ' ' << clip.x << ' ' << clip.y << '\n';
  }
  list.close();
  StartMovie("VideoProbe.swf");
  auto origin = WindowOrigin();
  ASSERT_TRUE(origin.has_value());

  // The clips play side by side, from the first picture on.
  auto centre = [&](const Clip& clip) {
    return std::make_pair(origin->first + clip.x + 80, origin->second + clip.y + 60);
  };
  ScreenPixels screen;
  auto shown = [&](const Clip& clip) { return screen.At(centre(clip).first, centre(clip).second); };
  WaitForScreen(
      screen,
      [&](const ScreenPixels&) {
        for (const Clip& clip : kClips) {
          if (!ColoursNear(shown(clip), clip.colour, kVideoTolerance)) return false;
        }
        return true;
      },
      kStartTimeout);
  Eventually([&] {
    for (const Clip& clip : kClips) {
      auto tone = sound.Heard(clip.hertz);
      if (!tone || tone->seconds < kHeardSeconds) return false;
    }
    return true;
  });
  for (const Clip& clip : kClips) {
    SCOPED_TRACE(clip.file);
    EXPECT_TRUE(ColoursNear(shown(clip), clip.colour, kVideoTolerance))
        << "shown " << Hex(shown(clip)) << ", expected " << Hex(clip.colour);
    auto tone = sound.Heard(clip.hertz);
    ASSERT_TRUE(tone.has_value()) << sound.Error();
    EXPECT_GE(tone->seconds, kHeardSeconds);
  }
}

}  // namespace
