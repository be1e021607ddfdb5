// One short device call made for the main thread without holding it: the
// call runs on a worker of its own while the main thread waits, drawing and
// serving its timers but taking none of the user's input. For the single
// exchanges a command makes before it goes on (an identity read, an address
// change); longer sequences run on a worker with a step of their own after
// it. Off the main thread the call is simply made.
#pragma once

#include "core/worker.h"

#include <QCoreApplication>
#include <QThread>

#include <functional>
#include <memory>

namespace morvell {

template <typename TResult>
TResult CallWaiting(std::function<TResult()> call) {
  const QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr || QThread::currentThread() != app->thread()) return call();
  TWorker worker;
  auto result = std::make_shared<TResult>();
  if (!worker.Start([call, result](TWorkerContext&) { *result = call(); })) return call();
  worker.Wait();
  return *result;
}

}  // namespace morvell
