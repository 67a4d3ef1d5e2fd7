#include "app/app_core.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "base/text.h"

namespace {

// An application whose platform steps are recorded; the runtime image is a
// real file in a temporary folder.
class RecordingApp : public AppCore {
 public:
  std::vector<std::string> steps;
  std::string ocxPath;
  std::uint32_t loadAnswer = 0x1234;
  bool bufferAvailable = true;
  std::vector<std::uint8_t> handedOver;  // the bytes the library received
  bool bufferHeldAtUnload = false;

 protected:
  void StartSplash() override { steps.push_back("start splash"); }
  void InitPlatform() override { steps.push_back("init platform"); }
  std::uint32_t LoadRuntime(const std::uint8_t* image, std::uint32_t size) override {
    steps.push_back("load " + std::to_string(size));
    EXPECT_EQ(image, m_pOcxImage.get());
    handedOver.assign(image, image + size);
    // The rest of the buffer is zero.
    EXPECT_TRUE(std::all_of(image + size, image + kOcxImageSize, [](auto b) { return b == 0; }));
    return loadAnswer;
  }
  void UnloadRuntime(std::uint32_t handle) override {
    steps.push_back("unload " + std::to_string(handle));
    bufferHeldAtUnload = m_pOcxImage != nullptr;
  }
  void CloseSplash(int result) override {
    steps.push_back("close splash " + std::to_string(result));
  }
  void RunPlayerWindow() override { steps.push_back("player window"); }
  void ShowLoadFailure(std::u16string_view text) override {
    steps.push_back("failure " + text::Utf16ToUtf8(text));
  }
  std::unique_ptr<std::uint8_t[]> TakeImageBuffer() override {
    steps.push_back("take buffer");
    if (!bufferAvailable) return nullptr;
    return AppCore::TakeImageBuffer();
  }
  std::string OcxPath() const override { return ocxPath; }
};

class AppCoreTest : public testing::Test {
 protected:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    path = testing::TempDir() + "Flash11-" + info->name() + ".ocx";
    std::remove(path.c_str());
    app.ocxPath = path;
  }
  void TearDown() override { std::remove(path.c_str()); }

  // A file of `size` bytes numbered 1, 2, ... (mod 251, never 0).
  std::vector<std::uint8_t> WriteImage(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i % 251 + 1);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), size);
    return bytes;
  }

  std::string path;
  RecordingApp app;
};

const std::string kFailure = "failure FPC_LoadOCXCodeFromMemory() failed";

TEST_F(AppCoreTest, ShortImageIsHandedOverWithItsLength) {
  const auto bytes = WriteImage(4096);
  EXPECT_FALSE(app.RunStartup());
  EXPECT_EQ(app.steps,
            (std::vector<std::string>{"start splash", "init platform", "take buffer", "load 4096",
                                      "close splash 255", "player window"}));
  EXPECT_EQ(app.handedOver, bytes);
  EXPECT_EQ(app.m_hFlashCode, 0x1234u);
}

TEST_F(AppCoreTest, ImagesOfTwentyMebibytesOrMoreAreCut) {
  for (std::size_t size : {kOcxImageSize, kOcxImageSize + 1000}) {
    SCOPED_TRACE(size);
    RecordingApp fresh;
    fresh.ocxPath = path;
    const auto bytes = WriteImage(size);
    fresh.RunStartup();
    ASSERT_EQ(fresh.handedOver.size(), kOcxImageSize);
    EXPECT_TRUE(std::equal(fresh.handedOver.begin(), fresh.handedOver.end(), bytes.begin()));
  }
}

TEST_F(AppCoreTest, EmptyImageIsHandedOverAndTheLibraryDecides) {
  WriteImage(0);
  app.loadAnswer = 0;
  app.RunStartup();
  EXPECT_EQ(app.steps, (std::vector<std::string>{"start splash", "init platform", "take buffer",
                                                 "load 0", kFailure}));
  app.RunExit();
  EXPECT_EQ(app.steps.back(), kFailure);  // nothing unloaded
  EXPECT_EQ(app.m_pOcxImage, nullptr);
}

TEST_F(AppCoreTest, MissingImageFailsWithoutTakingTheBuffer) {
  app.RunStartup();
  EXPECT_EQ(app.steps, (std::vector<std::string>{"start splash", "init platform", kFailure}));
  EXPECT_EQ(app.m_pOcxImage, nullptr);
  app.RunExit();
  EXPECT_EQ(app.steps.size(), 3u);
}

TEST_F(AppCoreTest, NoBufferStopsOnTheFailurePath) {
  WriteImage(16);
  app.bufferAvailable = false;
  app.RunStartup();
  EXPECT_EQ(app.steps,
            (std::vector<std::string>{"start splash", "init platform", "take buffer", kFailure}));
}

TEST_F(AppCoreTest, ExitUnloadsOnceBeforeFreeingTheBuffer) {
  WriteImage(16);
  app.RunStartup();
  app.RunExit();
  EXPECT_EQ(app.steps.back(), "unload " + std::to_string(0x1234));
  EXPECT_TRUE(app.bufferHeldAtUnload);
  EXPECT_EQ(app.m_hFlashCode, 0u);
  EXPECT_EQ(app.m_pOcxImage, nullptr);
  app.RunExit();
  EXPECT_EQ(std::count_if(app.steps.begin(), app.steps.end(),
                          [](const std::string& s) { return s.rfind("unload", 0) == 0; }),
            1);
}

}  // namespace
