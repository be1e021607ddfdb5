// The worker facility: results as queued copies on the main thread, a stop
// that ends a waiting job at once, the join, one job at a time, and the main
// window's activity while a job runs.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <stdexcept>
#include <memory>
#include <thread>
#include <vector>

#include "channels/netservice.h"
#include "core/mainwindowservice.h"
#include "core/scriptedmessageservice.h"
#include "core/waitingcall.h"
#include "core/worker.h"
#include "io4710.h"
#include "sim_line.h"

using namespace morvell;

namespace {

// Records what a job asks of the main window.
class TRecordingMainWindow : public TMainWindowService {
 public:
  TRecordingMainWindow() { SetMainWindowService(this); }
  ~TRecordingMainWindow() override { SetMainWindowService(nullptr); }

  QWidget* Window() override { return nullptr; }
  void SetStatusText(TStatusPanel, const QString&) override {}
  QString StatusText(TStatusPanel) const override { return {}; }
  void ShowReadStatus(int, bool) override {}
  void ShowSearchStatus(int, bool) override {}
  void ShowDeviceCount() override {}
  void ShowModuleType(int) override {}
  void ClearReadStatus() override {}
  void SetChannelText(const QString&, bool) override {}
  void ShowPages(bool) override {}
  bool ShowPage(const QString&) override { return false; }
  void SetDataButton(const QString&, const QString&) override {}
  bool StopReading(bool) override { return false; }
  void ResumeReading(bool) override {}
  void ToggleReading() override {}
  bool ReadingWanted() const override { return false; }
  void ForgetReading() override {}
  bool ReadFoundDevice(int32_t, int, const TSensorType&, bool) override { return false; }
  void BeginWork(const QString& activity, std::function<void()> stop) override {
    activities.push_back(activity);
    stops.push_back(std::move(stop));
    ++depth;
  }
  void EndWork() override { --depth; }
  bool Working() const override { return depth > 0; }
  void TriggerCommand(TCommand) override {}

  std::vector<QString> activities;
  std::vector<std::function<void()>> stops;
  int depth = 0;
};

}  // namespace

TEST(Worker, ResultsArriveInOrderOnTheMainThreadThenDone) {
  TWorker worker;
  std::vector<int> results;
  bool onMainThread = true;
  bool doneAfterResults = false;
  ASSERT_TRUE(worker.Start(
      [&results, &onMainThread](TWorkerContext& context) {
        for (int i = 1; i <= 5; ++i)
          context.Post([i, &results, &onMainThread] {
            onMainThread = onMainThread && QThread::currentThread() == qApp->thread();
            results.push_back(i);
          });
      },
      [&] { doneAfterResults = results.size() == 5; }));
  EXPECT_TRUE(worker.Running());
  worker.Wait();
  EXPECT_FALSE(worker.Running());
  EXPECT_EQ(results, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(onMainThread);
  EXPECT_TRUE(doneAfterResults);
}

TEST(Worker, StopEndsAWaitingJobAndAllowsTheNext) {
  TWorker worker;
  std::atomic<bool> waiting{false};
  std::atomic<bool> sleptToTheEnd{true};
  auto job = [&](TWorkerContext& context) {
    waiting = true;
    // An hour: only the stop ends it.
    sleptToTheEnd = context.Sleep(3600 * 1000);
  };
  ASSERT_TRUE(worker.Start(job));
  while (!waiting) QThread::msleep(1);
  EXPECT_FALSE(worker.Start(job));  // one job at a time
  worker.Stop();
  worker.Wait();
  EXPECT_FALSE(sleptToTheEnd);
  EXPECT_FALSE(worker.Running());
  waiting = false;
  ASSERT_TRUE(worker.Start([&](TWorkerContext& context) { sleptToTheEnd = context.Sleep(0) && !context.Stopped(); }));
  worker.Wait();
  EXPECT_TRUE(sleptToTheEnd);  // a new job starts unstopped
}

TEST(Worker, DestructionStopsTheJobJoinsAndDropsItsLateResults) {
  std::atomic<bool> sawStop{false};
  int shown = 0;
  {
    TWorker worker;
    std::atomic<bool> started{false};
    ASSERT_TRUE(worker.Start([&](TWorkerContext& context) {
      started = true;
      while (!context.Stopped()) context.Sleep(1000);
      sawStop = true;
      context.Post([&shown] { ++shown; });
    }));
    while (!started) QThread::msleep(1);
  }
  // The job had ended when the destructor returned; its post went nowhere.
  EXPECT_TRUE(sawStop);
  QCoreApplication::processEvents();
  EXPECT_EQ(shown, 0);
}

TEST(Worker, TheMainWindowShowsTheActivityWhileAJobRuns) {
  TRecordingMainWindow main;
  TWorker worker;
  worker.SetActivity(QStringLiteral("searching"));
  int depthInsideDone = -1;
  ASSERT_TRUE(worker.Start([](TWorkerContext&) {}, [&] { depthInsideDone = main.depth; }));
  EXPECT_EQ(main.depth, 1);
  worker.Wait();
  EXPECT_EQ(main.activities, std::vector<QString>{QStringLiteral("searching")});
  // The commands are back before `done` runs, so that it may start the next step.
  EXPECT_EQ(depthInsideDone, 0);
  EXPECT_EQ(main.depth, 0);
}

TEST(Worker, AJobThatThrowsStillEndsAndTheFaultIsShown) {
  TScriptedMessageService messages;
  TMessageServiceScope scope(messages);
  TWorker worker;
  bool done = false;
  ASSERT_TRUE(worker.Start([](TWorkerContext&) { throw std::runtime_error("lost line"); }, [&] { done = true; }));
  worker.Wait();
  EXPECT_TRUE(done);
  EXPECT_EQ(messages.Count(TShownKind::Exception), 1);
}

// A job blocked in a call it cannot leave: the wait ends at the stop, the
// job goes on to its end and `done` runs then.
TEST(Worker, AWaitGivenUpAtTheStopLeavesTheJobToEnd) {
  TWorker worker;
  std::atomic<bool> release{false};
  bool done = false;
  ASSERT_TRUE(worker.Start(
      [&](TWorkerContext&) {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      },
      [&] { done = true; }));
  QTimer::singleShot(10, [&] { worker.Stop(); });
  EXPECT_FALSE(worker.WaitUnlessStopped());
  EXPECT_TRUE(worker.Running());
  EXPECT_FALSE(done);
  release = true;
  worker.Wait();
  EXPECT_TRUE(done);
  // A job that ends by itself is waited for to its end.
  ASSERT_TRUE(worker.Start([](TWorkerContext&) {}));
  EXPECT_TRUE(worker.WaitUnlessStopped());
  EXPECT_FALSE(worker.Running());
}

// Esc while a channel is being opened: the caller gets no channel at once and
// the commands are back; the channel that opens later is closed, not leaked.
TEST(Worker, AChannelTryGivenUpReturnsNothingAndClosesWhatOpensLater) {
  TRecordingMainWindow main;
  morvell::sim::testing::SimLine sim("[transducer]\naddress = 1\n");
  std::atomic<bool> release{false};
  std::atomic<int32_t> late{IO4710_NO_CHANNEL};
  QTimer::singleShot(10, [&] {
    ASSERT_EQ(main.stops.size(), 1u);
    main.stops.back()();
  });
  const int32_t handle = OpenChannelWaiting(
      [&] {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        late = comOpenDevice(sim.comPort(), 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
        return late.load();
      },
      QStringLiteral("connecting"));
  EXPECT_EQ(handle, IO4710_NO_CHANNEL);
  EXPECT_EQ(main.depth, 0);
  EXPECT_EQ(main.activities, std::vector<QString>{QStringLiteral("connecting")});
  release = true;
  while (late == IO4710_NO_CHANNEL) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The port is free again once the late channel has been closed.
  int32_t again = IO4710_NO_CHANNEL;
  for (int i = 0; i < 2000 && again == IO4710_NO_CHANNEL; ++i) {
    QCoreApplication::processEvents();
    again = comOpenDevice(sim.comPort(), 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
    if (again == IO4710_NO_CHANNEL) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_NE(again, IO4710_NO_CHANNEL);
  comCloseDevice(again);
  // A try nobody gives up hands its channel over.
  const int32_t kept = OpenChannelWaiting(
      [&] { return comOpenDevice(sim.comPort(), 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr); }, QString());
  EXPECT_NE(kept, IO4710_NO_CHANNEL);
  comCloseDevice(kept);
}

// A short device call for the main thread runs on a worker, and its result
// comes back; off the main thread the call is simply made.
TEST(Worker, ACallWaitingRunsOffTheMainThread) {
  const std::thread::id main = std::this_thread::get_id();
  std::thread::id ranOn;
  EXPECT_EQ(CallWaiting<int>([&] {
              ranOn = std::this_thread::get_id();
              return 7;
            }),
            7);
  EXPECT_NE(ranOn, main);
  std::thread other([&] {
    const std::thread::id self = std::this_thread::get_id();
    EXPECT_EQ(CallWaiting<bool>([&] { return std::this_thread::get_id() == self; }), true);
  });
  other.join();
}


