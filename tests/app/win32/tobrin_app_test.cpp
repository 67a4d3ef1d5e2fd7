// The Windows application object's runtime steps, against a Flash host
// library of the test's own: it notes what it is handed and answers as told.
#include "app/win32/tobrin_app.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "flashhost/win32/f_in_box.h"

namespace {

class TestApp;

// What the fake library functions below record and what they answer. They are plain C functions
// without a context argument, so they share one global instance. The bytes are copied into
// handedOver, which stays valid after the application frees its image.
struct Library {
  std::vector<std::string> calls;
  HFPC answer = 0x1234;
  const void* image = nullptr;
  std::vector<std::uint8_t> handedOver;
  bool zerosBehind = false;
  bool imageHeldAtUnload = false;
  const TestApp* app = nullptr;
};
Library g_library;

// The application with its failure message noted instead of shown.
class TestApp : public CTobrinApp {
 public:
  // Registers this object so that FPC_UnloadCode can look at its image. There is one slot, so only
  // one TestApp may exist at a time.
  TestApp() { g_library.app = this; }
  ~TestApp() override { g_library.app = nullptr; }

  using CTobrinApp::m_hFlashCode;
  using CTobrinApp::m_pOcxImage;
  using CTobrinApp::StartRuntime;

  std::vector<std::u16string> told;

 protected:
  void ShowLoadFailure(std::u16string_view text) override { told.emplace_back(text); }
};

}  // namespace

extern "C" {

// Reads kOcxImageSize bytes from the image whatever size says, so the caller's buffer must have
// that full length. For a 4096-byte file, the bytes from 4096 up to the capacity are checked for
// zeros. A size above the capacity would break that range.
HFPC WINAPI FPC_LoadOCXCodeFromMemory(LPVOID image, DWORD size) {
  g_library.calls.push_back("load " + std::to_string(size));
  const auto* bytes = static_cast<const std::uint8_t*>(image);
  g_library.image = image;
  g_library.handedOver.assign(bytes, bytes + size);
  g_library.zerosBehind =
      std::all_of(bytes + size, bytes + kOcxImageSize, [](std::uint8_t b) { return b == 0; });
  return g_library.answer;
}

BOOL WINAPI FPC_UnloadCode(HFPC runtime) {
  g_library.calls.push_back("unload " + std::to_string(runtime));
  // Sampled during the call, because once RunExit returns the image is gone whichever was released
  // first.
  g_library.imageHeldAtUnload = g_library.app && g_library.app->m_pOcxImage != nullptr;
  return TRUE;
}

// The player window's operations: the runtime steps never use them.
ATOM WINAPI FPC_GetClassAtomW(HFPC) {
  // ADD_FAILURE marks the test as failed but does not end the function, so a value must still be
  // returned.
  ADD_FAILURE() << "FPC_GetClassAtomW";
  return 0;
}
HRESULT WINAPI FPC_EnableFullScreen(HWND, BOOL) {
  ADD_FAILURE() << "FPC_EnableFullScreen";
  return E_FAIL;
}
HRESULT WINAPI FPC_LoadMovieW(HWND, int, LPCWSTR) {
  ADD_FAILURE() << "FPC_LoadMovieW";
  return E_FAIL;
}
HRESULT WINAPI FPCSetReturnValueW(HWND, LPCWSTR) {
  ADD_FAILURE() << "FPCSetReturnValueW";
  return E_FAIL;
}

}  // extern "C"

namespace {

// Written out instead of taken from kOcxImageSize, so that a change to that constant fails a test.
constexpr std::size_t kTwentyMebibytes = 20 * 1024 * 1024;
const std::u16string kFailure = u"FPC_LoadOCXCodeFromMemory() failed";

// Each case runs in a folder of its own, which the image is read from.
class TobrinAppTest : public testing::Test {
 protected:
  void SetUp() override {
    // The global outlives each test, so calls, answer and app pointer are reset here.
    g_library = Library();
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    folder = testing::TempDir() + "tobrin_app_test-" + info->name();
    // The result is not checked, since the folder may be left from an earlier run; entering it
    // below is the real test.
    CreateDirectoryA(folder.c_str(), nullptr);
    // Must come before the change of folder, as TearDown returns to the one saved here.
    GetCurrentDirectoryA(MAX_PATH, previous);
    ASSERT_TRUE(SetCurrentDirectoryA(folder.c_str()));
    std::remove(kOcxFileName);
  }
  void TearDown() override {
    std::remove(kOcxFileName);
    // Windows does not remove a process's current folder, nor one that still holds files, so the
    // image goes first, then the folder is left, then removed.
    SetCurrentDirectoryA(previous);
    RemoveDirectoryA(folder.c_str());
  }

  // Flash11.ocx of `size` bytes numbered 1, 2, ... (mod 251, never 0).
  std::vector<std::uint8_t> WriteImage(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i % 251 + 1);
    std::ofstream(kOcxFileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), size);
    return bytes;
  }

  std::string folder;
  char previous[MAX_PATH] = "";
};

TEST_F(TobrinAppTest, AShortImageIsHandedOverWithItsLength) {
  const auto bytes = WriteImage(4096);
  TestApp app;
  EXPECT_TRUE(app.StartRuntime());
  EXPECT_EQ(g_library.calls, std::vector<std::string>{"load 4096"});
  // The same address, so the library gets the application's own buffer and not a copy.
  EXPECT_EQ(g_library.image, app.m_pOcxImage.get());
  EXPECT_EQ(g_library.handedOver, bytes);
  EXPECT_TRUE(g_library.zerosBehind);
  EXPECT_EQ(app.m_hFlashCode, 0x1234u);
  EXPECT_TRUE(app.told.empty());
}

TEST_F(TobrinAppTest, ImagesOfTwentyMebibytesOrMoreAreCut) {
  EXPECT_EQ(kOcxImageSize, kTwentyMebibytes);
  for (std::size_t size : {kTwentyMebibytes, kTwentyMebibytes + 1000}) {
    SCOPED_TRACE(size);
    // SetUp runs once for both sizes, so the second pass needs its own reset.
    g_library = Library();
    const auto bytes = WriteImage(size);
    TestApp app;
    EXPECT_TRUE(app.StartRuntime());
    ASSERT_EQ(g_library.handedOver.size(), kTwentyMebibytes);
    EXPECT_TRUE(
        std::equal(g_library.handedOver.begin(), g_library.handedOver.end(), bytes.begin()));
  }
}

TEST_F(TobrinAppTest, AnEmptyImageIsHandedOverAndTheLibraryDecides) {
  WriteImage(0);
  // A zero handle is the library's refusal. It must be set before StartRuntime, which makes the
  // call.
  g_library.answer = 0;
  TestApp app;
  EXPECT_FALSE(app.StartRuntime());
  EXPECT_EQ(g_library.calls, std::vector<std::string>{"load 0"});
  EXPECT_EQ(app.told, std::vector<std::u16string>{kFailure});
  // With no handle there is nothing to unload, yet RunExit must still leave no image behind.
  app.RunExit();
  EXPECT_EQ(g_library.calls.size(), 1u);  // nothing unloaded
  EXPECT_EQ(app.m_pOcxImage, nullptr);
}

TEST_F(TobrinAppTest, AMissingImageFailsWithoutLoading) {
  TestApp app;
  EXPECT_FALSE(app.StartRuntime());
  // The library is not called for a missing file, unlike for an empty one, but the user gets the
  // same message.
  EXPECT_TRUE(g_library.calls.empty());
  EXPECT_EQ(app.told, std::vector<std::u16string>{kFailure});
  EXPECT_EQ(app.m_pOcxImage, nullptr);
  app.RunExit();
  EXPECT_TRUE(g_library.calls.empty());
}

TEST_F(TobrinAppTest, ExitUnloadsOnceBeforeFreeingTheImage) {
  WriteImage(16);
  TestApp app;
  ASSERT_TRUE(app.StartRuntime());
  app.RunExit();
  // The fake prints the handle in decimal, so 0x1234 is noted as "unload 4660".
  EXPECT_EQ(g_library.calls.back(), "unload " + std::to_string(0x1234));
  EXPECT_TRUE(g_library.imageHeldAtUnload);
  EXPECT_EQ(app.m_hFlashCode, 0u);
  EXPECT_EQ(app.m_pOcxImage, nullptr);
  // The first call cleared the handle, so a repeated exit must not unload again; the count stays
  // at 1.
  app.RunExit();
  EXPECT_EQ(std::count_if(g_library.calls.begin(), g_library.calls.end(),
                          [](const std::string& s) { return s.rfind("unload", 0) == 0; }),
            1);
}

}  // namespace
