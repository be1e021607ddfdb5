// The per-speed rows of the test windows: a check box, a result image and an
// error label for each speed, named after it.
#pragma once

#include <QString>
#include <QVector>

class QCheckBox;
class QGridLayout;
class QLabel;
class QWidget;

namespace morvell {

struct TSpeedRows {
  QVector<QCheckBox*> boxes;
  QVector<QLabel*> images;  // "S<speed>"
  QVector<QLabel*> errors;  // "Err<speed>"
};

// Adds a row for `speed` at `row` of `grid`; the box is named `boxPrefix` + speed.
void AddSpeedRow(TSpeedRows& rows, QGridLayout* grid, int row, int speed, const QString& boxPrefix, QWidget* parent);

}  // namespace morvell
