// The recording: rows of the reading cycle go through a bounded queue to a
// worker that appends them to the CSV files. The cycle never waits for the
// disk: a row that finds the queue full, a folder or a file that cannot be
// written stop the recording with a message, and the reading goes on.
#pragma once

#include "core/worker.h"
#include "live/recordfiles.h"
#include "live/recordwriter.h"

#include <QObject>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace morvell {

class TLiveRecorder : public QObject {
  Q_OBJECT

 public:
  static constexpr size_t kQueueRows = 8192;
  using TFilesFactory = std::function<std::unique_ptr<TRecordFiles>()>;

  // `files`: the file system to write to (the disk when none).
  explicit TLiveRecorder(TFilesFactory files = {}, QObject* parent = nullptr);
  ~TLiveRecorder() override;

  // Starts writing to `folder` (files of at most `maxBytes`, 0: one a day);
  // false when no folder is set or no thread can be made. Never waits: while
  // the last recording still writes its last rows, rows queue at once and
  // the new writer opens its files when the last one has ended.
  bool Start(const QString& folder, uint64_t maxBytes);
  // Writes what is queued and ends; returns at once.
  void Stop();
  // Stops and waits for the worker (for the program's end and the tests).
  void StopAndJoin();
  bool Recording() const { return recording_; }
  // Main thread, never waits: queues a row; false when not recording, or
  // when the queue is full (the recording then stops with a message).
  bool Push(TRecordRow row);
  // The message of the last failure (empty when the last recording ended well).
  const QString& Failure() const { return failure_; }
  int QueuedRows() const;

 signals:
  // On the main thread whenever the recording starts or ends.
  void RecordingChanged(bool on);
  // On the main thread when a failure ends the recording.
  void Failed(const QString& message);

 private:
  struct TTarget {
    std::string folder;
    uint64_t maxBytes;
  };
  bool Launch(const TTarget& target);
  void Run(TWorkerContext& context, const std::string& folder, uint64_t maxBytes);
  void Fail(const QString& message);
  void Ended();

  TFilesFactory files_;
  TWorker worker_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<TRecordRow> queue_;  // mutex_
  bool stopAsked_ = false;        // mutex_
  bool recording_ = false;
  std::optional<TTarget> waiting_;  // a recording started while the last one ends
  QString failure_;
};

}  // namespace morvell
