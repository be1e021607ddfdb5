/*
 * Runs the recording on two threads. Start either launches the worker or, while the last worker
 * still drains, keeps the target in waiting_ until Ended launches it. Push appends rows to queue_
 * under mutex_ and wakes the worker. Run swaps out the whole queue, writes and flushes each batch,
 * and returns after the batch taken once a stop was seen. A write or flush failure is posted back
 * as Fail, which stops the recording and shows the message; Run never touches recording_, waiting_
 * or failure_.
 */
#include "live/liverecorder.h"

#include "core/messageservice.h"
#include "core/utf8text.h"
#include "live/trendtexts.h"

#include <chrono>

namespace morvell {

TLiveRecorder::TLiveRecorder(TFilesFactory files, QObject* parent) : QObject(parent), files_(std::move(files)) {
  // An empty factory falls back to the disk, so Run can always call files_().
  if (!files_) files_ = [] { return std::make_unique<TDiskRecordFiles>(); };
}

// Joining here keeps a running worker from calling Run or Ended on a destroyed object.
TLiveRecorder::~TLiveRecorder() { StopAndJoin(); }

bool TLiveRecorder::Start(const QString& folder, uint64_t maxBytes) {
  // A second Start while recording keeps the current folder and file size; the new ones are
  // ignored.
  if (recording_) return true;
  if (folder.isEmpty()) {
    Fail(Utf8(trendtexts::kRecordNoFolder));
    return false;
  }
  failure_.clear();
  const TTarget target{folder.toStdString(), maxBytes};
  if (worker_.Running()) {
    // The last recording is writing its last rows: this one takes over
    // when it has ended (Ended), its rows queued meanwhile.
    waiting_ = target;
    recording_ = true;
    emit RecordingChanged(true);
    return true;
  }
  {
    std::lock_guard lock(mutex_);
    queue_.clear();  // rows a failed recording left behind
  }
  if (!Launch(target)) return false;
  recording_ = true;
  emit RecordingChanged(true);
  return true;
}

bool TLiveRecorder::Launch(const TTarget& target) {
  {
    std::lock_guard lock(mutex_);
    // Cleared before the worker starts, because the last Stop left it true and the new Run would
    // otherwise end after its first batch.
    stopAsked_ = false;
  }
  return worker_.Start([this, target](TWorkerContext& context) { Run(context, target.folder, target.maxBytes); },
                       [this] { Ended(); });
}

void TLiveRecorder::Stop() {
  // With waiting_ dropped, the Ended that follows only reports the end instead of launching the
  // queued target.
  waiting_.reset();
  {
    std::lock_guard lock(mutex_);
    stopAsked_ = true;
  }
  changed_.notify_all();
  if (recording_) {
    recording_ = false;
    emit RecordingChanged(false);
  }
}

void TLiveRecorder::StopAndJoin() {
  Stop();
  worker_.StopAndJoin();
}

bool TLiveRecorder::Push(TRecordRow row) {
  if (!recording_) return false;
  {
    std::lock_guard lock(mutex_);
    // At kQueueRows (8192) the row is dropped and the recording stops, so the main thread never
    // waits for the disk.
    if (queue_.size() < kQueueRows) {
      queue_.push_back(std::move(row));
      changed_.notify_one();
      return true;
    }
  }
  Fail(Utf8(trendtexts::kRecordBehind));
  return false;
}

int TLiveRecorder::QueuedRows() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(queue_.size());
}

void TLiveRecorder::Fail(const QString& message) {
  failure_ = message;
  Stop();
  emit Failed(message);
  Messages().ShowError(message);
}

// Runs once the worker's function has returned; it launches a waiting target, and if there is none
// or Launch fails it reports the end.
void TLiveRecorder::Ended() {
  if (waiting_) {
    const TTarget target = *waiting_;
    waiting_.reset();
    if (Launch(target)) return;
  }
  if (recording_) {
    recording_ = false;
    emit RecordingChanged(false);
  }
}

void TLiveRecorder::Run(TWorkerContext& context, const std::string& folder, uint64_t maxBytes) {
  const std::unique_ptr<TRecordFiles> files = files_();
  TRecordWriter writer(*files, folder, maxBytes);
  std::deque<TRecordRow> batch;
  for (;;) {
    bool last;
    {
      std::unique_lock lock(mutex_);
      // Wakes on a row or a stop, or after 200 ms at most, so context.Stopped() is seen even when
      // no rows come.
      changed_.wait_for(lock, std::chrono::milliseconds(200), [&] { return !queue_.empty() || stopAsked_; });
      // Swapping takes every queued row at once, so Push waits only for the swap and never for the
      // writes.
      batch.swap(queue_);
      // Read under the same lock as the swap, so every row pushed before Stop is in this last
      // batch.
      last = stopAsked_ || context.Stopped();
    }
    bool ok = true;
    for (const TRecordRow& row : batch)
      if (!(ok = writer.Write(row))) break;
    batch.clear();
    if (ok && !writer.Flush()) ok = false;
    if (!ok) {
      const QString message = Utf8(trendtexts::kRecordStopped) + QString::fromStdString(writer.Error());
      // Handed back through Post because Fail emits signals and changes recording_, which belong
      // to the recorder's own side.
      context.Post([this, message] { Fail(message); });
      return;
    }
    if (last) return;
  }
}

}  // namespace morvell
