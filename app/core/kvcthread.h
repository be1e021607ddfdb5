// The program's small worker thread: a callback called over and over on a
// thread of its own until it (or the owner) sets the stop flag.
//
// The callback gets the user data and the stop flag. A callback that has
// finished its work sets the flag to 1 itself; one called with the flag
// already at 1 returns at once. After the call that leaves the flag at 1 the
// callback is called once more and the thread ends.
//
// A face of the program's worker (core/worker.h) for the windows that name
// it. Unlike a thread that is merely told to stop and forgotten, this one is
// always joined: Stop waits for the end, and the destructor too, so that
// nothing the callback uses can go away under it. The waits serve the
// worker's calls to the main thread, never the user's input.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

class QObject;

namespace morvell {

class TWorker;

class kvcTClassThread {
 public:
  using TStopFlag = std::atomic<uint8_t>;
  using TCallback = std::function<int(void* userData, TStopFlag* stop)>;

  kvcTClassThread();
  ~kvcTClassThread();
  kvcTClassThread(const kvcTClassThread&) = delete;
  kvcTClassThread& operator=(const kvcTClassThread&) = delete;

  // Starts the worker; false while a previous one has not ended or when no
  // thread can be made.
  bool Start(TCallback callback, void* userData);
  // A thread exists and its flag is 0.
  bool IsRunning() const;
  // True once the worker has returned from its last call (or none was started).
  bool IsFinished() const { return finished_.load(); }
  // Sets the flag and waits for the worker's end. `ms` is how long a caller
  // expects to wait; the join itself never gives up, since a worker left
  // running would outlive what it works on.
  void Stop(int ms);
  // Waits for the worker to end by itself; input to `stopper` (the window
  // with the Stop button) alone goes through meanwhile.
  void WaitFinished(const QObject* stopper = nullptr);
  // The flag alone, for a worker that should end after its current call.
  void RequestStop() { stop_.store(1); }
  int LastResult() const { return lastResult_.load(); }

 private:
  void Body();

  void Join();

  TStopFlag stop_{1};
  std::atomic<bool> finished_{true};
  std::atomic<int> lastResult_{0};
  std::unique_ptr<TWorker> worker_;
  TCallback callback_;
  void* userData_ = nullptr;
};

}  // namespace morvell
