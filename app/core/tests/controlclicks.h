// What the window tests do to a control found by its object name: click a
// button as the mouse does, ask whether it is enabled, read a label.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QtTest>

#include "childcontrol.h"

namespace morvell::testing {

inline void Click(QWidget* window, const char* name) {
  QTest::mouseClick(Child<QPushButton>(window, name), Qt::LeftButton);
}
inline bool Enabled(QWidget* window, const char* name) { return Child<QWidget>(window, name)->isEnabled(); }
inline QString Text(QWidget* window, const char* name) { return Child<QLabel>(window, name)->text(); }

}  // namespace morvell::testing
