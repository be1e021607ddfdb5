#include "core/kvcthread.h"

#include <QCoreApplication>
#include <QString>
#include <chrono>
#include <exception>
#include <system_error>

#include "core/mainthread.h"
#include "core/messageservice.h"

namespace morvell {

kvcTClassThread::~kvcTClassThread() { Stop(0); }

bool kvcTClassThread::Start(TCallback callback, void* userData) {
  if (thread_.joinable()) {
    if (!finished_.load()) return false;
    thread_.join();
  }
  callback_ = std::move(callback);
  userData_ = userData;
  // The flag is cleared here, never by the thread: a stop asked for before
  // the thread got going must not be lost.
  stop_.store(0);
  finished_.store(false);
  try {
    thread_ = std::thread([this] { Body(); });
  } catch (const std::system_error&) {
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

bool kvcTClassThread::IsRunning() const { return thread_.joinable() && !finished_.load() && stop_.load() == 0; }

void kvcTClassThread::Stop(int /*ms*/, const std::function<void()>& pump) {
  stop_.store(1);
  if (!thread_.joinable()) return;
  if (pump) {
    while (!finished_.load()) {
      pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  thread_.join();
}

}  // namespace morvell
