/*
 * Checks that a splash ends with the right result whenever the request to close it comes: before
 * the run, while the window is built, while it is shown or after it has ended. QueueWindow plays
 * the window: its Create hands out its own address as the handle, and Wake turns that handle back
 * into the object and posts to its queue, which unblocks HandleOneMessage on the splash thread.
 * The last tests use Shown in place of Run, with a counter as the window.
 */
#include "splash/splash_core.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace {

// kWake only ends the wait and gives no result, so a requested result must come from the core;
// kEnter is the user's own ending, with result 1.
enum Message { kWake, kEnter };

// A splash window with a message queue of its own, as a window thread has.
class QueueWindow : public SplashWindow {
 public:
  std::function<void()> whileBuilding;  // runs inside Create
  bool buildable = true;
  // The tests read this and the next two flags only after Run has returned or its thread is
  // joined, so they need no lock there.
  int handled = 0;
  bool shown = false;
  bool destroyed = false;
  // Guarded by m_mutex, as the test's thread reads it while the splash thread runs.
  bool waiting = false;

  static void Wake(std::uintptr_t handle) { reinterpret_cast<QueueWindow*>(handle)->Post(kWake); }

  void Post(Message m) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queue.push_back(m);
    // Both AwaitIdle and HandleOneMessage wait on this one condition, so all must be woken: a
    // single wake could go to the wrong one.
    m_changed.notify_all();
  }

  // Blocks until the splash thread waits for a message.
  void AwaitIdle() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [&] { return waiting; });
  }

  std::uintptr_t Create() override {
    if (whileBuilding) whileBuilding();
    // 0 tells the core that there is no window.
    return buildable ? reinterpret_cast<std::uintptr_t>(this) : 0;
  }
  std::optional<int> HandleOneMessage() override {
    std::unique_lock<std::mutex> lock(m_mutex);
    // Only a loop that finds nothing left to do counts as having shown the window; a message
    // already queued leaves this false.
    if (m_queue.empty()) shown = true;
    waiting = true;
    m_changed.notify_all();
    m_changed.wait(lock, [&] { return !m_queue.empty(); });
    waiting = false;
    const Message m = m_queue.front();
    m_queue.pop_front();
    ++handled;
    if (m == kEnter) return 1;
    return std::nullopt;
  }
  void Destroy() override { destroyed = true; }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::deque<Message> m_queue;
};

// All on one thread: nobody could post a message later, so a core that entered the loop would
// block for good.
TEST(SplashCoreTest, RequestBeforeTheRunEndsTheSplashUnseen) {
  SplashCore splash(&QueueWindow::Wake);
  QueueWindow window;
  splash.RequestClose(255);
  EXPECT_EQ(splash.Run(window), 255);
  EXPECT_FALSE(window.shown);
  EXPECT_EQ(window.handled, 0);
  EXPECT_TRUE(window.destroyed);
}

TEST(SplashCoreTest, RequestWhileBuildingEndsTheSplashUnseen) {
  SplashCore splash(&QueueWindow::Wake);
  QueueWindow window;
  std::thread main;
  // The request may land while Create still runs or just after it; both must give 255.
  window.whileBuilding = [&] { main = std::thread([&] { splash.RequestClose(255); }); };
  int result = 0;
  std::thread splashThread([&] { result = splash.Run(window); });
  // The splash thread is joined first because it is the one that assigns `main`.
  splashThread.join();
  main.join();
  EXPECT_EQ(result, 255);
  EXPECT_TRUE(window.destroyed);
}

TEST(SplashCoreTest, RequestWhileShownWakesTheLoop) {
  SplashCore splash(&QueueWindow::Wake);
  QueueWindow window;
  int result = 0;
  std::thread splashThread([&] { result = splash.Run(window); });
  // The loop is now blocked on an empty queue, so only a wake can end it.
  window.AwaitIdle();
  splash.RequestClose(255);
  splashThread.join();
  EXPECT_EQ(result, 255);
  EXPECT_TRUE(window.shown);
  EXPECT_TRUE(window.destroyed);
}

TEST(SplashCoreTest, UserEndedSplashIgnoresALaterRequest) {
  SplashCore splash(&QueueWindow::Wake);
  QueueWindow window;
  window.Post(kEnter);
  EXPECT_EQ(splash.Run(window), 1);
  splash.RequestClose(255);
  EXPECT_EQ(window.handled, 1);  // no wake-up reached the ended window
}

TEST(SplashCoreTest, UnbuildableWindowGivesNoResult) {
  SplashCore splash(&QueueWindow::Wake);
  QueueWindow window;
  window.buildable = false;
  EXPECT_EQ(splash.Run(window), kSplashNoResult);
  // Wake would take handle 0 for a null window and post to it, so the core must not call it here.
  splash.RequestClose(255);
  EXPECT_FALSE(window.destroyed);
}

// The request at every moment of the run, again and again: the splash always
// ends, with the request's result.
TEST(SplashCoreTest, RequestFromAnotherThreadAlwaysEndsTheSplash) {
  for (int i = 0; i < 500; ++i) {
    SplashCore splash(&QueueWindow::Wake);
    QueueWindow window;
    int result = 0;
    std::thread splashThread([&] { result = splash.Run(window); });
    // Yields 0 to 49 times, each count in ten of the 500 rounds, to move the request across the
    // run.
    for (int spin = 0; spin < i % 50; ++spin) std::this_thread::yield();
    splash.RequestClose(255);
    splashThread.join();
    ASSERT_EQ(result, 255) << "iteration " << i;
  }
}

// A splash the main thread's own loop draws: its "window" counts the wakes.
void CountWake(std::uintptr_t window) {
  ++*reinterpret_cast<int*>(window);
}

TEST(SplashCoreTest, ShownSplashIsWokenByTheFirstRequestOnly) {
  SplashCore splash(&CountWake);
  int wakes = 0;
  splash.Shown(reinterpret_cast<std::uintptr_t>(&wakes));
  EXPECT_EQ(wakes, 0);
  splash.RequestClose(kSplashEnterResult);
  // The splash was already woken, so this must not wake it again.
  splash.RequestClose(255);
  EXPECT_EQ(wakes, 1);
}

TEST(SplashCoreTest, RequestBeforeShownWakesTheSplashOnceShown) {
  SplashCore splash(&CountWake);
  int wakes = 0;
  splash.RequestClose(255);
  EXPECT_EQ(wakes, 0);
  splash.Shown(reinterpret_cast<std::uintptr_t>(&wakes));
  EXPECT_EQ(wakes, 1);
  splash.RequestClose(kSplashNoResult);
  EXPECT_EQ(wakes, 1);
}

}  // namespace
