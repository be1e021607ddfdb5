/*
 * Helpers for building forms. Group boxes are created holding a grid or a horizontal layout, and
 * widgets are placed into those layouts row by row. Each layout is constructed with its group box
 * as parent, which installs it on the box. Widgets added to a layout are reparented to the box, so
 * the caller passes only the outer parent.
 */
#include "ui/formbuilder.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

namespace morvell::form {
namespace {

QGroupBox* NamedGroup(QWidget* parent, const QString& title, const char* name) {
  auto* box = new QGroupBox(title, parent);
  // A null name leaves the box's object name unset.
  if (name) box->setObjectName(QLatin1String(name));
  return box;
}

}  // namespace

TGroupGrid GroupGrid(QWidget* parent, const QString& title, const char* name) {
  QGroupBox* box = NamedGroup(parent, title, name);
  return {box, new QGridLayout(box)};
}

TGroupRow GroupRow(QWidget* parent, const QString& title, const char* name) {
  QGroupBox* box = NamedGroup(parent, title, name);
  return {box, new QHBoxLayout(box)};
}

// `rows` holds one inner list per grid row, starting at `firstRow`; each inner list fills columns
// from `firstColumn`.
void PlaceRows(QGridLayout* grid, std::initializer_list<std::initializer_list<QWidget*>> rows, int firstRow,
               int firstColumn) {
  int row = firstRow;
  for (const auto& widgets : rows) {
    int column = firstColumn;
    for (QWidget* w : widgets) {
      // A null entry leaves its cell empty but still advances the column. For example, {a,
      // nullptr, b} from column 0 puts a in column 0 and b in column 2.
      if (w) grid->addWidget(w, row, column);
      ++column;
    }
    ++row;
  }
}

void PlaceRow(QBoxLayout* row, std::initializer_list<QWidget*> widgets) {
  for (QWidget* w : widgets) row->addWidget(w);
}

QLabel* LabelledRow(QGridLayout* grid, int row, const QString& text, QWidget* field, int column) {
  // The label is parented to the widget that holds the grid, and the field goes in the next column
  // to its right.
  auto* label = new QLabel(text, grid->parentWidget());
  grid->addWidget(label, row, column);
  grid->addWidget(field, row, column + 1);
  return label;
}

// Sets the range after construction, so the spin box's value is clamped into [minimum, maximum].
QSpinBox* RangeSpin(QWidget* parent, const char* name, int minimum, int maximum) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(QLatin1String(name));
  spin->setRange(minimum, maximum);
  return spin;
}

}  // namespace morvell::form
