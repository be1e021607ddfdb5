// A window's control found by its object name, as the window tests drive
// them; null when the window has none of that name and type.
#pragma once

#include <QLatin1String>
#include <QWidget>

namespace morvell::testing {

template <typename T>
T* Child(QWidget* window, const char* name) {
  return window->findChild<T*>(QLatin1String(name));
}

template <typename T>
T* Child(QWidget& window, const char* name) {
  return Child<T>(&window, name);
}

}  // namespace morvell::testing
