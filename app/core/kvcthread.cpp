#include "core/kvcthread.h"

#include <QString>
#include <exception>

#include "core/mainthread.h"
#include "core/messageservice.h"
#include "core/worker.h"

namespace morvell {

kvcTClassThread::kvcTClassThread() : worker_(std::make_unique<TWorker>()) {}

kvcTClassThread::~kvcTClassThread() { Stop(0); }

bool kvcTClassThread::Start(TCallback callback, void* userData) {
  if (!finished_.load()) return false;
  Join();
  callback_ = std::move(callback);
  userData_ = userData;
  // The flag is cleared here, never by the thread: a stop asked for before
  // the thread got going must not be lost.
  stop_.store(0);
  finished_.store(false);
  if (!worker_->Start([this](TWorkerContext&) { Body(); })) {
    stop_.store(1);
    finished_.store(true);
    return false;
  }
  return true;
}

void kvcTClassThread::Body() {
  try {
    for (;;) {
      lastResult_.store(callback_(userData_, &stop_));
      if (stop_.load() != 0) {
        lastResult_.store(callback_(userData_, &stop_));
        break;
      }
    }
  } catch (const std::exception& e) {
    stop_.store(1);
    const QString text = QString::fromUtf8(e.what());
    PostToMainThread([text] { Messages().ShowException(text); });
  } catch (...) {
    stop_.store(1);
    PostToMainThread([] { Messages().ShowException(QString()); });
  }
  finished_.store(true);
}

bool kvcTClassThread::IsRunning() const { return !finished_.load() && stop_.load() == 0; }

void kvcTClassThread::Join() {
  // With an application on this thread, the worker's calls to it are served
  // while waiting; without one nothing can be waiting for it.
  if (QCoreApplication::instance() && OnMainThread())
    worker_->Wait();
  else
    worker_->StopAndJoin();
}

void kvcTClassThread::Stop(int /*ms*/) {
  stop_.store(1);
  worker_->Stop();
  Join();
}

void kvcTClassThread::WaitFinished(const QObject* stopper) {
  if (QCoreApplication::instance() && OnMainThread())
    worker_->Wait(stopper);
  else
    Join();
}

}  // namespace morvell
