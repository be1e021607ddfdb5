// Small helpers for hand-built forms: a named group box with its grid or row,
// widgets placed in a grid row by row, a labelled row, a spin box with its
// range. They only create and place; every control keeps the name and text
// its window gives it.
#pragma once

#include <QString>

#include <initializer_list>

class QBoxLayout;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QSpinBox;
class QWidget;

namespace morvell::form {

struct TGroupGrid {
  QGroupBox* box;
  QGridLayout* grid;
};
struct TGroupRow {
  QGroupBox* box;
  QHBoxLayout* row;
};

// A group box named `name` (null: unnamed) with `title` (empty: none), laid
// out as a grid or as a row.
TGroupGrid GroupGrid(QWidget* parent, const QString& title, const char* name);
TGroupRow GroupRow(QWidget* parent, const QString& title, const char* name);

// Places `rows` in `grid` from `firstRow`, each row's widgets from
// `firstColumn` on; a null widget leaves its cell empty.
void PlaceRows(QGridLayout* grid, std::initializer_list<std::initializer_list<QWidget*>> rows, int firstRow = 0,
               int firstColumn = 0);
// `widgets` side by side in `row`.
void PlaceRow(QBoxLayout* row, std::initializer_list<QWidget*> widgets);

// A label with `text` in `column` of `row` and `field` in the next column;
// the label.
QLabel* LabelledRow(QGridLayout* grid, int row, const QString& text, QWidget* field, int column = 0);

// A spin box named `name` holding `minimum`..`maximum`.
QSpinBox* RangeSpin(QWidget* parent, const char* name, int minimum, int maximum);

}  // namespace morvell::form
