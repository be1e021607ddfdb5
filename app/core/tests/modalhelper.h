// Acting while a modal window runs its own event loop: on the next modal
// window as soon as it is shown, or once a condition holds.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace morvell::testing {

inline void WhenModalShown(std::function<void(QWidget*)> act) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    act(modal);
  });
  timer->start();
}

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

}  // namespace morvell::testing
