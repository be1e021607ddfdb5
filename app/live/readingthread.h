// The reading thread: the device list and the cycle that reads every
// listed device in turn (command 7, and the precise data where the device
// has them), with a pause between devices.
//
// The list belongs to the main thread; the thread takes a copy of it at
// the start of each pass, so devices may be added and removed while it
// reads. Results and statuses leave through the sinks, called on the
// reading thread: the result sink may block until the result is drawn and
// must give up when StopRequested() turns true.
#pragma once

#include "core/worker.h"
#include "io4710.h"
#include "live/displayrecord.h"
#include "live/precisedata.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace morvell {

inline constexpr int kReadDataCommand = 7;
inline constexpr int kDataBufferSize = 5120;

struct TReadResult {
  int address = 0;
  io_handle_t channel = IO4710_NO_CHANNEL;
  TSensorType identity{};
  TDisplayRecord record{};
  bool precise = false;  // the device has precise data and they were read
  TPreciseValues preciseValues;
  uint32_t mask = 0;     // the blocks read
  std::chrono::system_clock::time_point when;  // when the answer came
};

struct TListedDevice {
  io_handle_t channel = IO4710_NO_CHANNEL;
  int address = 0;
  uint32_t defaultMask = 0;
  uint32_t currentMask = 0;  // 0: the default is chosen again at the next read
  TSensorType identity{};
};

class TReadingThread {
 public:
  static constexpr int kCapacity = 32;
  using TResultSink = std::function<void(const TReadResult&)>;
  using TStatusSink = std::function<void(int address, bool ok)>;
  // A read that failed: the device and the library's error code (0: none given).
  using TFailureSink = std::function<void(const TListedDevice& device, int error)>;

  TReadingThread() = default;
  ~TReadingThread();
  TReadingThread(const TReadingThread&) = delete;
  TReadingThread& operator=(const TReadingThread&) = delete;

  // The device list.
  int Find(io_handle_t channel, int address) const;
  // Refuses a listed pair and a full list. `forcedMask` is the
  // "ReadDataMask" setting (0: by the device's variant and version).
  bool Add(io_handle_t channel, int address, const TSensorType& identity, uint32_t forcedMask);
  bool Remove(io_handle_t channel, int address);
  void Clear();
  int Count() const;
  std::vector<TListedDevice> Devices() const;
  void SetMask(uint32_t mask);
  bool AllModel517() const;
  // Clears the list and lists every transducer answering at 0..254; the
  // step gets (address, answered). Returns the count; `last` the last address that answered.
  int Scan(io_handle_t channel, const std::function<void(int, bool)>& step, int* last = nullptr);

  // The pause between two reads, taken at each pause.
  void SetPause(int ms) { pause_.store(ms < 0 ? 0 : ms); }
  // Whether the precise data of a device with phase tuning are read with its
  // data (only while their page is the one shown); from the next read on.
  void SetPreciseWanted(bool wanted) { preciseWanted_.store(wanted); }
  bool PreciseWanted() const { return preciseWanted_.load(); }
  int Pause() const { return pause_.load(); }
  // Pending commands (kPendingClearLatchTU, kPendingClearProcessorError):
  // sent with the next read of a device listed when they were asked, and
  // dropped once a read carried them. False (nothing queued) when the list
  // is empty.
  bool AddPending(int command);
  int Pending() const;
  // Called (on the thread that changed the list) with the commands that can
  // no longer be sent: every device they were asked for has left the list.
  void SetPendingDropped(std::function<void(int command)> dropped) { pendingDropped_ = std::move(dropped); }

  // Called on the reading thread after each failed read; set before Start.
  void SetFailed(TFailureSink failed) { failed_ = std::move(failed); }

  // Reads on the worker until stopped; false while a run has not ended.
  bool Start(TResultSink result, TStatusSink status);
  // Stops and joins the thread here, waiting for the exchange in progress;
  // false when none ran.
  bool Stop();
  // Asks the run to stop and returns at once: the exchange in progress ends
  // on the worker, then `ended` (see SetEnded) runs on the main thread.
  void RequestStop();
  // Called on the main thread each time a run has ended and been joined.
  void SetEnded(std::function<void()> ended) { ended_ = std::move(ended); }
  // A run has been started and has not ended yet (it may be stopping).
  bool Running() const { return worker_.Running(); }
  bool StopRequested() const { return stop_.load(); }
  // Ends the current pause at once.
  void Wake();

  // One pass over a copy of the list (what the thread runs).
  void Pass();
  // Reads one device with `mask`; fills `result` on success.
  bool ReadDevice(const TListedDevice& device, uint32_t mask, TReadResult& result);

 private:
  void Run();
  void WaitPause();
  // The pending commands for `device`, taken under the list lock.
  int PendingFor(const TListedDevice& device) const;
  // Forgets the devices no longer listed; the commands left with none (list lock held).
  int UnbindGone();
  void ReportDropped(int command);

  struct TBoundDevice {
    io_handle_t channel;
    int address;
  };

  mutable std::mutex listMutex_;
  std::vector<TListedDevice> devices_;
  std::atomic<int> pause_{500};
  std::atomic<bool> preciseWanted_{true};
  int pending_ = 0;                      // list lock
  std::vector<TBoundDevice> pendingFor_;  // the devices listed when it was asked (list lock)
  std::function<void(int)> pendingDropped_;
  std::atomic<bool> stop_{false};
  std::mutex wakeMutex_;
  std::condition_variable wake_;
  bool woken_ = false;
  TWorker worker_;
  std::function<void()> ended_;
  TResultSink result_;
  TStatusSink status_;
  TFailureSink failed_;
  TAccuracyDataManager precise_;
};

}  // namespace morvell
