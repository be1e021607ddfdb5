/*
 * Runs a callback repeatedly on one worker thread that Create starts and Destroy joins. Start and
 * Stop only change running_ under mutex_ and wake the condition variable. Body sleeps on that
 * variable while stopped; while running it calls the callback without the lock, then waits out
 * period_ milliseconds or until stopped or quit. Create must come before Start. Destroy, also run
 * by the destructor, sets quit_ so the thread ends once the pass under way returns.
 */
#include "live/task.h"

#include "core/displayformat.h"
#include "live/livetexts.h"

#include <chrono>

namespace morvell {

Task::~Task() { Destroy(); }

bool Task::Create(TCallback callback, void* userData, int periodMs, bool startNow, void* argument) {
  if (created_) return false;
  callback_ = std::move(callback);
  userData_ = userData;
  argument_ = argument;
  // A negative period becomes 0, and the worker then calls back again without waiting.
  period_ = periodMs < 0 ? 0 : periodMs;
  created_at_ = QDateTime::currentDateTime();
  {
    // quit_ is cleared before the thread exists, because an earlier Destroy left it true.
    std::lock_guard lock(mutex_);
    running_ = false;
    quit_ = false;
  }
  passes_ = 0;
  // The new thread only waits until running_ or quit_ is set.
  thread_ = std::thread([this] { Body(); });
  created_ = true;
  if (startNow) Start();
  return true;
}

void Task::Destroy() {
  if (!created_) return;
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
    running_ = false;
  }
  changed_.notify_all();
  // join waits for a callback under way to return.
  thread_.join();
  created_ = false;
  busy_ = false;
  toggle_ = false;
}

bool Task::Running() const {
  std::lock_guard lock(mutex_);
  return running_;
}

bool Task::Start() {
  if (!created_) return false;
  {
    std::lock_guard lock(mutex_);
    // Starting a task that already runs keeps its pass count, start time and toggle bit.
    if (!running_) {
      passes_ = 0;
      started_at_ = QDateTime::currentDateTime();
      toggle_ = false;
      running_ = true;
    }
  }
  changed_.notify_all();
  return true;
}

bool Task::Stop() {
  if (!created_) return true;
  {
    std::lock_guard lock(mutex_);
    running_ = false;
  }
  changed_.notify_all();
  return true;
}

// Returns whether the task runs afterwards: Stop returns true, so a stop yields false.
bool Task::Toggle() { return Running() ? !Stop() : Start(); }

bool Task::SetRunning(bool running) { return running ? Start() : !Stop(); }

void Task::Body() {
  std::unique_lock lock(mutex_);
  while (!quit_) {
    // Suspended until started (or ended).
    changed_.wait(lock, [this] { return running_ || quit_; });
    // The lock is dropped around the callback so Start, Stop and Running do not block during a
    // long pass.
    while (running_ && !quit_) {
      lock.unlock();
      toggle_ = !toggle_;
      busy_ = true;
      if (callback_) callback_(userData_, this, argument_);
      busy_ = false;
      ++passes_;
      lock.lock();
      // The period, or until stopped.
      const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(period_);
      // The predicate lets Stop or Destroy cut the period short, and a spurious wake-up goes back
      // to waiting.
      changed_.wait_until(lock, until, [this] { return !running_ || quit_; });
    }
  }
}

QString Task::CreationTimeText() const {
  const QDate d = created_at_.date();
  const QTime t = created_at_.time();
  return FormatC(livetexts::kCreatedFormat, d.day(), d.month(), d.year(), t.hour(), t.minute(), t.second());
}

QString Task::RunningTimeText() const {
  qint64 seconds = 0;
  {
    std::lock_guard lock(mutex_);
    // started_at_ is invalid before the first Start, which gives 0 seconds; 3725 seconds show as 1
    // h, 2 min, 5 s.
    if (started_at_.isValid()) seconds = started_at_.secsTo(QDateTime::currentDateTime());
  }
  return FormatC(livetexts::kRunningFormat, static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                 static_cast<int>(seconds % 60));
}

}  // namespace morvell
