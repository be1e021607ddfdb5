/*
 * Factories for the module-window controls; each takes an object name so tests can find it with
 * findChild, and the parent given owns it.
 */
#include "modules/modulecontrols.h"

#include "core/utf8text.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace morvell {

QPushButton* ModuleButton(const QString& name, const char* caption, QWidget* parent, const char* hint) {
  auto* b = new QPushButton(Utf8(caption), parent);
  b->setObjectName(name);
  // Not auto-default, so Enter pressed in an edit of the dialog does not press this button.
  b->setAutoDefault(false);
  if (hint) b->setToolTip(Utf8(hint));
  return b;
}

QLineEdit* ModuleEdit(const QString& name, QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  return e;
}

QLabel* ModuleValue(const QString& name, QWidget* parent, int minimumWidth) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  l->setMinimumWidth(minimumWidth);
  l->setStyleSheet(QStringLiteral("QLabel { color: navy; }"));
  return l;
}

}  // namespace morvell
