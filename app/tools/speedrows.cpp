/*
 * Builds one row of a per-speed test grid: a check box, a result image label and an error label go
 * into columns 0, 1 and 2 of the given row. The three widgets are appended to the three TSpeedRows
 * vectors in the same step.
 */
#include "tools/speedrows.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>

namespace morvell {

void AddSpeedRow(TSpeedRows& rows, QGridLayout* grid, int row, int speed, const QString& boxPrefix, QWidget* parent) {
  auto* box = new QCheckBox(QString::number(speed), parent);
  box->setObjectName(boxPrefix + QString::number(speed));
  auto* image = new QLabel(parent);
  // Image and error labels are named by speed alone, without the box prefix, so two rows of the
  // same speed under one parent get the same names.
  image->setObjectName(QStringLiteral("S%1").arg(speed));
  auto* error = new QLabel(parent);
  error->setObjectName(QStringLiteral("Err%1").arg(speed));
  error->setMinimumWidth(40);
  grid->addWidget(box, row, 0);
  grid->addWidget(image, row, 1);
  grid->addWidget(error, row, 2);
  // The three appends together keep the vectors index-aligned: index i of each vector belongs to
  // the same row.
  rows.boxes.append(box);
  rows.images.append(image);
  rows.errors.append(error);
}

}  // namespace morvell
