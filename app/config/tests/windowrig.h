// Helpers of this folder's window tests: acting once a condition holds while
// a modal window runs its own event loop.
#pragma once

#include <QTimer>

#include <functional>

namespace morvell::configtest {

// Runs `act` once `ready` holds, polling from the event loop; gives up after
// `limitMs` (the test's own checks then fail).
inline void WhenTrue(std::function<bool()> ready, std::function<void()> act, int limitMs = 20000) {
  auto* timer = new QTimer;
  auto* left = new int(limitMs / 10);
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, ready, act, left] {
    if (!ready() && --*left > 0) return;
    timer->stop();
    timer->deleteLater();
    delete left;
    act();
  });
  timer->start();
}

}  // namespace morvell::configtest
