// The recording's worker: rows reach the files in order, and a file system
// that refuses the write ends the recording with a message while rows
// offered afterwards are turned away at once.
#include "core/scriptedmessageservice.h"
#include "core/utf8text.h"
#include "live/liverecorder.h"
#include "live/trendtexts.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <atomic>
#include <memory>
#include <mutex>

using namespace morvell;

namespace {

// Shared by the test and the files the worker opens.
struct TDisk {
  std::mutex mutex;
  std::string written;
  size_t capacity = SIZE_MAX;
};

class DiskFiles : public TRecordFiles {
 public:
  explicit DiskFiles(std::shared_ptr<TDisk> disk) : disk_(std::move(disk)) {}
  bool MakeFolder(const std::string&) override { return true; }
  bool Exists(const std::string&) const override { return false; }
  bool Open(const std::string&) override { return true; }
  bool Write(const std::string& data) override {
    std::lock_guard lock(disk_->mutex);
    if (disk_->written.size() + data.size() > disk_->capacity) return false;
    disk_->written += data;
    return true;
  }
  bool Flush() override { return true; }
  void Close() override {}
  std::string Error() const override { return "No space left on device"; }

 private:
  std::shared_ptr<TDisk> disk_;
};

bool WaitFor(const std::function<bool()>& done) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > 10000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

TRecordRow Row(int address) {
  TReadingColumn current;
  current.name = "I_A";
  current.unit = "A";
  current.number = 1.5;
  current.decimals = 3;
  return {std::chrono::system_clock::now(), address, {current}, {}};
}

class LiveRecorderTest : public ::testing::Test {
 protected:
  std::shared_ptr<TDisk> disk_ = std::make_shared<TDisk>();
  TScriptedMessageService service_;
  TMessageServiceScope scope_{service_};
  TLiveRecorder recorder_{[disk = disk_] { return std::make_unique<DiskFiles>(disk); }};
};

}  // namespace

TEST_F(LiveRecorderTest, RowsReachTheFileInOrder) {
  ASSERT_TRUE(recorder_.Start(QStringLiteral("/records"), 0));
  for (int address = 1; address <= 50; ++address) ASSERT_TRUE(recorder_.Push(Row(address)));
  recorder_.StopAndJoin();
  std::lock_guard lock(disk_->mutex);
  EXPECT_EQ(disk_->written.rfind(TRecordWriter::Header(), 0), 0u);
  size_t at = 0;
  for (int address = 1; address <= 50; ++address) {
    at = disk_->written.find("," + std::to_string(address) + ",,1.500,", at);
    ASSERT_NE(at, std::string::npos) << address;
  }
  EXPECT_TRUE(recorder_.Failure().isEmpty());
}

TEST_F(LiveRecorderTest, AFullDiskEndsTheRecordingWithAMessage) {
  disk_->capacity = TRecordWriter::Header().size() + 200;
  bool endedSignal = false;
  QObject::connect(&recorder_, &TLiveRecorder::RecordingChanged, [&](bool on) { endedSignal = !on; });
  ASSERT_TRUE(recorder_.Start(QStringLiteral("/records"), 0));
  // The producer never waits: rows offered while the worker fails are queued or turned away.
  for (int i = 0; i < 100; ++i) recorder_.Push(Row(i));
  ASSERT_TRUE(WaitFor([&] { return !recorder_.Recording(); }));
  EXPECT_TRUE(endedSignal);
  const QString expected = Utf8(trendtexts::kRecordStopped) + QStringLiteral("/records/");
  EXPECT_TRUE(recorder_.Failure().startsWith(expected)) << recorder_.Failure().toStdString();
  EXPECT_TRUE(recorder_.Failure().endsWith(QStringLiteral(": No space left on device")));
  EXPECT_TRUE(service_.MessageTexts().contains(recorder_.Failure()));
  EXPECT_FALSE(recorder_.Push(Row(1)));
  // A new recording starts at once.
  ASSERT_TRUE(recorder_.Start(QStringLiteral("/records"), 0));
  recorder_.StopAndJoin();
}

TEST_F(LiveRecorderTest, AQueueTheDiskCannotEmptyEndsTheRecording) {
  // A disk that blocks: the worker holds the lock while the queue fills.
  std::unique_lock stall(disk_->mutex);
  ASSERT_TRUE(recorder_.Start(QStringLiteral("/records"), 0));
  size_t pushed = 0;
  while (recorder_.Push(Row(1))) ++pushed;
  EXPECT_LE(pushed, 2 * TLiveRecorder::kQueueRows);
  EXPECT_FALSE(recorder_.Recording());
  EXPECT_EQ(recorder_.Failure(), Utf8(trendtexts::kRecordBehind));
  stall.unlock();
  recorder_.StopAndJoin();
}

TEST_F(LiveRecorderTest, ARestartWhileTheLastWriterEndsNeverWaitsForIt) {
  std::unique_lock stall(disk_->mutex);  // the last writer cannot finish
  ASSERT_TRUE(recorder_.Start(QStringLiteral("/records"), 0));
  ASSERT_TRUE(recorder_.Push(Row(1)));
  recorder_.Stop();
  // Returns at once (waiting for the blocked writer here would never end),
  // and takes rows before the new writer has opened its files.
  ASSERT_TRUE(recorder_.Start(QStringLiteral("/records"), 0));
  EXPECT_TRUE(recorder_.Recording());
  ASSERT_TRUE(recorder_.Push(Row(2)));
  ASSERT_TRUE(recorder_.Push(Row(3)));
  stall.unlock();
  ASSERT_TRUE(WaitFor([&] {
    std::lock_guard lock(disk_->mutex);
    return disk_->written.find(",3,,1.500,") != std::string::npos;
  }));
  EXPECT_TRUE(recorder_.Recording());
  recorder_.StopAndJoin();
  std::lock_guard lock(disk_->mutex);
  const size_t first = disk_->written.find(",1,,1.500,");
  const size_t second = disk_->written.find(",2,,1.500,");
  EXPECT_LT(first, second);
  EXPECT_LT(second, disk_->written.find(",3,,1.500,"));
  EXPECT_TRUE(recorder_.Failure().isEmpty());
}
