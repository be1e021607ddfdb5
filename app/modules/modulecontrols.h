// The controls the module windows build their panels from: a button that is
// never the default, a named edit, and a value label in navy.
#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace morvell {

QPushButton* ModuleButton(const QString& name, const char* caption, QWidget* parent, const char* hint = nullptr);
QLineEdit* ModuleEdit(const QString& name, QWidget* parent);
QLabel* ModuleValue(const QString& name, QWidget* parent, int minimumWidth = 80);

}  // namespace morvell
