// The program's one worker facility: a long device sequence on a thread of
// its own, while the main thread keeps its event loop.
//
// - Start(job, done): the job runs on the worker thread with a TWorkerContext;
//   `done` runs on the owner's (main) thread after the job has returned and
//   the thread has been joined. One job at a time.
// - Stop(): the context's Stopped() turns true and its Sleep() returns at
//   once; the job ends at its next check, which a job makes at least once a
//   second. The thread is always joined: by the hand-over after the job ends,
//   or by the destructor.
// - Results and progress go to the main thread as queued copies
//   (context.Post); they are dropped when the worker has gone meanwhile.
// - The main thread never waits in a nested event loop open to user input:
//   Wait() runs one that leaves the user's input for later.
// - With an activity text, the main window shows it and disables its
//   commands while the job runs (TMainWindowService::BeginWork/EndWork).
#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace morvell {

class TWorkerContext {
 public:
  virtual ~TWorkerContext() = default;
  // True once the owner asked the job to stop.
  virtual bool Stopped() const = 0;
  // Sleeps up to `ms`; false (at once) when stopped meanwhile.
  virtual bool Sleep(int ms) = 0;
  // Runs `f` on the owner's thread, queued; `f` holds copies of what it shows.
  virtual void Post(std::function<void()> f) = 0;
};

class TWorker : public QObject {
  Q_OBJECT

 public:
  using TJob = std::function<void(TWorkerContext&)>;

  explicit TWorker(QObject* parent = nullptr);
  // Stops the job and joins the thread.
  ~TWorker() override;

  // The main window's activity text while the job runs; empty: none, and
  // the main window's commands stay enabled.
  void SetActivity(const QString& text) { activity_ = text; }

  // False (nothing started) while a job runs or when no thread can be made.
  bool Start(TJob job, std::function<void()> done = {});
  // Asks the job to stop; returns at once.
  void Stop();
  // Asks the job to stop, joins its thread without serving any event and
  // runs `done` here: for jobs that never wait for the main thread.
  void StopAndJoin();
  // A job has been started and its `done` has not run yet.
  bool Running() const { return running_; }
  // Waits, serving queued calls (and the message boxes a job asks for) but
  // not the user's input, until the job has ended and `done` has run. Input
  // to `stopper` and its children alone goes through: the window whose Stop
  // button or Esc ends the job. For callers that need the result before
  // they return; a window should rather let `done` go on.
  void Wait(const QObject* stopper = nullptr);
  // As Wait, but also ends as soon as a stop is asked: true when the job has
  // ended (and `done` has run), false when the wait was given up while the
  // job goes on to its end (for a job blocked in a call it cannot leave).
  bool WaitUnlessStopped(const QObject* stopper = nullptr);

 signals:
  // On the owner's thread, after `done`.
  void Finished();

 private:
  class TContext;
  void Join();
  void Finish(unsigned run);

  std::shared_ptr<TContext> context_;
  std::thread thread_;
  std::function<void()> done_;
  QString activity_;
  bool running_ = false;
  unsigned run_ = 0;  // bumped at every start; a late hand-over of an earlier job is dropped
};

}  // namespace morvell
