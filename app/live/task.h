// A small periodic worker: calls its callback every period on its own
// thread while it runs; stopping suspends it until the next start.
#pragma once

#include <QDateTime>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace morvell {

class Task {
 public:
  // (user data, task, argument)
  using TCallback = std::function<void(void*, Task*, void*)>;

  Task() = default;
  virtual ~Task();
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;

  // Refused when already created; starts at once when asked.
  bool Create(TCallback callback, void* userData, int periodMs, bool startNow, void* argument = nullptr);
  // Ends the thread (a pass under way is finished first).
  void Destroy();

  // Returns whether it runs afterwards.
  virtual bool Start();
  // Returns true when it no longer runs.
  virtual bool Stop();
  virtual bool Toggle();
  virtual bool SetRunning(bool running);
  // "dd/mm/yyyy hh:mm:ss" of the creation, and the time run since the start.
  virtual QString CreationTimeText() const;
  virtual QString RunningTimeText() const;

  bool Created() const { return created_; }
  bool Running() const;
  bool Busy() const { return busy_.load(); }
  bool ToggleBit() const { return toggle_.load(); }
  uint64_t Passes() const { return passes_.load(); }
  int Period() const { return period_; }

 private:
  void Body();

  TCallback callback_;
  void* userData_ = nullptr;
  void* argument_ = nullptr;
  QDateTime created_at_;
  QDateTime started_at_;
  int period_ = 0;
  bool created_ = false;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool running_ = false;  // guarded by mutex_
  bool quit_ = false;     // guarded by mutex_
  std::atomic<bool> busy_{false};
  std::atomic<bool> toggle_{false};
  std::atomic<uint64_t> passes_{0};
  std::thread thread_;
};

}  // namespace morvell
