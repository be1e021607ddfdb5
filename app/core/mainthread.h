// Runs a call on the main (GUI) thread.
#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <optional>
#include <type_traits>
#include <utility>

namespace morvell {

// True on the thread that owns the application object, or when there is none.
inline bool OnMainThread() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app == nullptr || QThread::currentThread() == app->thread();
}

// Calls `f` on the main thread and returns its result; a worker waits for
// it, so the main thread must keep its event loop running meanwhile.
template <class F>
auto CallOnMainThread(F&& f) -> std::invoke_result_t<F> {
  using R = std::invoke_result_t<F>;
  if (OnMainThread()) return f();
  QCoreApplication* app = QCoreApplication::instance();
  if constexpr (std::is_void_v<R>) {
    QMetaObject::invokeMethod(app, std::forward<F>(f), Qt::BlockingQueuedConnection);
  } else {
    std::optional<R> result;
    QMetaObject::invokeMethod(app, [&] { result.emplace(f()); }, Qt::BlockingQueuedConnection);
    return result ? std::move(*result) : R{};
  }
}

// Posts `f` to the main thread without waiting (runs at once on it).
template <class F>
void PostToMainThread(F&& f) {
  if (OnMainThread()) {
    f();
    return;
  }
  QMetaObject::invokeMethod(QCoreApplication::instance(), std::forward<F>(f), Qt::QueuedConnection);
}

}  // namespace morvell
