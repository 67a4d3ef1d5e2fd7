/*
 * Runs ReadRuntimeImage on real files in the test temporary folder and checks the length it
 * reports, the bytes behind that length and when it asks for a buffer. A test writes a file or
 * leaves it out, then calls Read(), whose callback logs the requested capacity and hands out a
 * buffer or refuses. Each test starts without a file, since the fixture removes it before and
 * after.
 */
#include "app/runtime_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kCapacity = 64 * 1024;

class RuntimeImageTest : public testing::Test {
 protected:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    path = testing::TempDir() + "Flash11-" + info->name() + ".ocx";
    std::remove(path.c_str());
  }
  void TearDown() override { std::remove(path.c_str()); }

  // A file of `size` bytes numbered 1, 2, ... (mod 251, never 0).
  std::vector<std::uint8_t> WriteImage(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    // The values run from 1 to 251 and start over at index 251. That period shares no factor with
    // a power of two, so data shifted by a whole block would not compare equal.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i % 251 + 1);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), size);
    return bytes;
  }

  // The heap's buffers, each request noted.
  RuntimeImage Read() {
    return ReadRuntimeImage(path, kCapacity, [this](std::size_t capacity) {
      requests.push_back(capacity);
      return bufferAvailable ? TakeImageBuffer(capacity) : nullptr;
    });
  }

  std::string path;
  std::vector<std::size_t> requests;
  bool bufferAvailable = true;
};

TEST_F(RuntimeImageTest, AShortImageIsReadWithItsLengthAndZerosBehindIt) {
  const auto bytes = WriteImage(4096);
  const RuntimeImage image = Read();
  EXPECT_EQ(requests, std::vector<std::size_t>{kCapacity});
  ASSERT_NE(image.bytes, nullptr);
  ASSERT_EQ(image.size, 4096u);
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), image.bytes.get()));
  // Bytes 4096 to 65535 must be zero although the file never reached them.
  EXPECT_TRUE(std::all_of(image.bytes.get() + image.size, image.bytes.get() + kCapacity,
                          [](auto b) { return b == 0; }));
}

TEST_F(RuntimeImageTest, ImagesOfTheCapacityOrMoreAreCut) {
  for (std::size_t size : {kCapacity, kCapacity + 1000}) {
    SCOPED_TRACE(size);
    const auto bytes = WriteImage(size);
    const RuntimeImage image = Read();
    ASSERT_NE(image.bytes, nullptr);
    // Files of 65536 and 66536 bytes both report 65536; the last 1000 bytes of the second are
    // dropped.
    ASSERT_EQ(image.size, kCapacity);
    EXPECT_TRUE(std::equal(image.bytes.get(), image.bytes.get() + kCapacity, bytes.begin()));
  }
}

TEST_F(RuntimeImageTest, AnEmptyImageIsReadAsNoBytes) {
  WriteImage(0);
  const RuntimeImage image = Read();
  // A non-null buffer is what tells an empty file from a missing one, as both have size 0.
  EXPECT_NE(image.bytes, nullptr);
  EXPECT_EQ(image.size, 0u);
}

TEST_F(RuntimeImageTest, AMissingImageTakesNoBuffer) {
  const RuntimeImage image = Read();
  // No request at all means the file is found missing before a buffer is asked for.
  EXPECT_TRUE(requests.empty());
  EXPECT_EQ(image.bytes, nullptr);
  EXPECT_EQ(image.size, 0u);
}

TEST_F(RuntimeImageTest, WithoutABufferNothingIsRead) {
  WriteImage(16);
  bufferAvailable = false;
  const RuntimeImage image = Read();
  EXPECT_EQ(requests.size(), 1u);
  EXPECT_EQ(image.bytes, nullptr);
  EXPECT_EQ(image.size, 0u);
}

}  // namespace
