/*
 * Runs one job at a time on a std::thread and hands its end back to the worker's own thread. Start
 * makes a TContext shared by the job thread and the worker, so Stop can set its flag and wake a
 * sleeping job from either side. The thread posts any exception text and then Finish, tagged with
 * its run number, as queued calls on the worker. Finish joins the thread, ends the main window's
 * work state and runs `done` before emitting Finished, which Wait and WaitUnlessStopped use to
 * leave their nested event loops while a TInputGate holds back the user's input.
 */
#include "core/worker.h"

#include "core/mainwindowservice.h"
#include "core/messageservice.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QWidget>
#include <QMetaObject>
#include <QTimer>

#include <chrono>
#include <exception>
#include <system_error>

namespace morvell {

class TWorker::TContext : public TWorkerContext {
 public:
  explicit TContext(TWorker* owner) : owner_(owner) {}

  bool Stopped() const override { return stopped_.load(); }

  bool Sleep(int ms) override {
    std::unique_lock lock(mutex_);
    // The predicate makes a Stop before or during the wait return at once; wait_for gives the
    // predicate's value, true when stopped, so the result is negated and a full uninterrupted wait
    // gives true.
    return !wake_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopped_.load(); });
  }

  void Post(std::function<void()> f) override {
    // Queued to the owner; Qt drops the call when the owner has gone.
    QMetaObject::invokeMethod(owner_, std::move(f), Qt::QueuedConnection);
  }

  void Stop() {
    {
      // The flag is set under the mutex so a Sleep cannot test the predicate, miss this store and
      // then miss the notify before it starts waiting.
      std::lock_guard lock(mutex_);
      stopped_.store(true);
    }
    wake_.notify_all();
  }

 private:
  TWorker* owner_;
  std::atomic<bool> stopped_{false};
  std::mutex mutex_;
  std::condition_variable wake_;
};

TWorker::TWorker(QObject* parent) : QObject(parent) {}

TWorker::~TWorker() {
  // Finish will not run for this job once the worker is gone, so the work state the main window
  // shows is ended here while running_ still holds.
  if (context_) context_->Stop();
  Join();
  if (running_ && !activity_.isEmpty())
    if (TMainWindowService* main = MainWindowService()) main->EndWork();
}

bool TWorker::Start(TJob job, std::function<void()> done) {
  if (running_) return false;
  // Assigning to a std::thread that is still joinable terminates the program, so any ended thread
  // is joined first.
  Join();
  auto context = std::make_shared<TContext>(this);
  // Bumped before the thread exists and even when no thread can be made; the thread captures its
  // own copy by value.
  const unsigned run = ++run_;
  try {
    thread_ = std::thread([this, context, run, job = std::move(job)] {
      try {
        job(*context);
      } catch (const std::exception& e) {
        const QString text = QString::fromUtf8(e.what());
        context->Post([text] { Messages().ShowException(text); });
      } catch (...) {
        context->Post([] { Messages().ShowException(QString()); });
      }
      // Posted after any exception message, so queued order shows the message before `done` runs.
      context->Post([this, run] { Finish(run); });
    });
  } catch (const std::system_error&) {
    return false;
  }
  // These are set after the thread starts, but Finish arrives through the event loop on this
  // thread, so it sees running_ already true.
  context_ = std::move(context);
  done_ = std::move(done);
  running_ = true;
  if (!activity_.isEmpty())
    if (TMainWindowService* main = MainWindowService()) main->BeginWork(activity_, [this] { Stop(); });
  return true;
}

void TWorker::Stop() {
  if (context_) context_->Stop();
}

void TWorker::Join() {
  if (thread_.joinable()) thread_.join();
}

void TWorker::Finish(unsigned run) {
  // Drops a Finish queued by an earlier run, and the thread's own Finish after StopAndJoin has
  // already handed the job over.
  if (run != run_ || !running_) return;
  // The job has returned: the join is immediate.
  Join();
  running_ = false;
  if (!activity_.isEmpty())
    if (TMainWindowService* main = MainWindowService()) main->EndWork();
  // done_ is taken out and cleared before the call, so a `done` that starts a new job keeps the
  // done_ it installs.
  const auto done = std::move(done_);
  done_ = nullptr;
  if (done) done();
  emit Finished();
}

namespace {

// Drops the user's input to every window but the one that may stop the job.
class TInputGate : public QObject {
 public:
  explicit TInputGate(const QObject* stopper) : stopper_(stopper) { qApp->installEventFilter(this); }
  ~TInputGate() override { qApp->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    // Only input kinds are filtered; returning true swallows the event, while paint, timers and
    // queued calls still reach every object.
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::Shortcut:
      case QEvent::ShortcutOverride:
      case QEvent::Wheel:
      case QEvent::ContextMenu:
        return !Inside(watched);
      default:
        return false;
    }
  }

 private:
  bool Inside(const QObject* o) const {
    // A message box the job asked for is modal and answers on its own loop.
    for (; o; o = o->parent())
      if (o == stopper_ || o == static_cast<const QObject*>(QApplication::activeModalWidget())) return true;
    return false;
  }

  const QObject* stopper_;
};

}  // namespace

void TWorker::Wait(const QObject* stopper) {
  if (!running_) return;
  QEventLoop loop;
  connect(this, &TWorker::Finished, &loop, &QEventLoop::quit);
  if (!running_) return;
  if (!stopper) {
    // Without a stopper, all user input waits until the loop has ended.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return;
  }
  // The filter is installed for exactly the time the loop runs and removed when the gate goes out
  // of scope.
  TInputGate gate(stopper);
  loop.exec();
}

bool TWorker::WaitUnlessStopped(const QObject* stopper) {
  if (!running_) return true;
  QEventLoop loop;
  connect(this, &TWorker::Finished, &loop, &QEventLoop::quit);
  // A stop asked by the user shows only in the context: look for it often.
  QTimer poll;
  poll.setInterval(20);
  // Each tick (20 ms) checks the context, so a stop asked through the main window ends the wait
  // within about one interval.
  connect(&poll, &QTimer::timeout, &loop, [this, &loop] {
    if (context_ && context_->Stopped()) loop.quit();
  });
  poll.start();
  if (!running_) return true;
  // A stop asked before the wait gives false at once, with the job still running.
  if (context_ && context_->Stopped()) return false;
  if (!stopper) {
    loop.exec(QEventLoop::ExcludeUserInputEvents);
  } else {
    TInputGate gate(stopper);
    loop.exec();
  }
  // After a quit from the poll, running_ is still true and the result false; after Finished it is
  // false.
  return !running_;
}

// Join blocks without serving events, so a job waiting on a posted call would not return. Finish
// runs directly with the current run, and the Finish the thread queued later is dropped because
// running_ is then false.
void TWorker::StopAndJoin() {
  Stop();
  Join();
  Finish(run_);
}

}  // namespace morvell
