// The shared worker thread: its calls, its stop and its end.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "core/kvcthread.h"
#include "core/scriptedmessageservice.h"

using namespace morvell;

namespace {

// Polls every millisecond with no time limit, so a worker that never finishes hangs the test.
void WaitFinished(const kvcTClassThread& worker) {
  while (!worker.IsFinished()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace

// The callback is called again and again; the third call sets the stop flag, and the worker then
// calls it once more, and that last call's 7 becomes LastResult.
TEST(KvcThread, CalledUntilDoneThenOnceMore) {
  kvcTClassThread worker;
  std::atomic<int> working{0}, afterDone{0};
  ASSERT_TRUE(worker.Start(
      [&](void*, kvcTClassThread::TStopFlag* stop) {
        if (stop->load() != 0) {
          ++afterDone;
          return 7;
        }
        if (++working == 3) stop->store(1);
        return 1;
      },
      nullptr));
  WaitFinished(worker);
  worker.Stop(500);
  EXPECT_EQ(working.load(), 3);
  EXPECT_EQ(afterDone.load(), 1);
  EXPECT_EQ(worker.LastResult(), 7);
  EXPECT_FALSE(worker.IsRunning());
}

TEST(KvcThread, StopWaitsForTheEndAndAllowsARestart) {
  kvcTClassThread worker;
  std::atomic<bool> inside{false};
  int user = 42;
  void* seen = nullptr;
  // The loop records the user pointer that Start passed in and spins until the stop flag is set.
  auto loop = [&](void* data, kvcTClassThread::TStopFlag* stop) {
    seen = data;
    inside = true;
    while (stop->load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    inside = false;
    return 0;
  };
  ASSERT_TRUE(worker.Start(loop, &user));
  while (!inside.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(worker.IsRunning());
  // Start refuses while a worker is running and returns false.
  EXPECT_FALSE(worker.Start(loop, &user));  // one worker at a time
  // Stop sets the flag and returns only after the loop has exited, so the checks below need no
  // waiting.
  worker.Stop(800);
  EXPECT_TRUE(worker.IsFinished());
  EXPECT_FALSE(inside.load());
  EXPECT_EQ(seen, &user);
  // A stopped worker can be started again with the same loop.
  ASSERT_TRUE(worker.Start(loop, &user));
  while (!inside.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  worker.Stop(800);
  EXPECT_FALSE(worker.IsRunning());
}

TEST(KvcThread, AnEscapingExceptionEndsTheThreadAndIsShown) {
  TScriptedMessageService messages;
  TMessageServiceScope scope(messages);
  kvcTClassThread worker;
  std::atomic<int> calls{0};
  ASSERT_TRUE(worker.Start(
      [&](void*, kvcTClassThread::TStopFlag*) -> int {
        ++calls;
        // One throwing call ends the thread; the report reaches the scoped service only once
        // processEvents delivers it on the main thread.
        throw std::runtime_error("line lost");
      },
      nullptr));
  WaitFinished(worker);
  worker.Stop(500);
  // The report is posted to the main thread.
  QCoreApplication::processEvents();
  EXPECT_EQ(calls.load(), 1);
  EXPECT_EQ(messages.Count(TShownKind::Exception), 1);
}

TEST(KvcThread, DestroyingARunningWorkerJoinsIt) {
  std::atomic<bool> ended{false};
  {
    kvcTClassThread worker;
    ASSERT_TRUE(worker.Start(
        [&](void*, kvcTClassThread::TStopFlag* stop) {
          while (stop->load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
          ended = true;
          return 0;
        },
        nullptr));
  }
  // Leaving the scope destroyed the worker while it looped; ended being true shows the destructor
  // set the flag and waited for the loop to return.
  EXPECT_TRUE(ended.load());
}
