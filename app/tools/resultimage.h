// The result image of a tested speed: not tested, passed or failed. The
// state is also kept as the label's "result" property (0, 1, 2).
#pragma once

#include <QColor>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace morvell {

inline void SetResultImage(QLabel* image, int result) {
  QPixmap pixmap(14, 14);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::darkGray);
  painter.setBrush(result == 1 ? QColor(Qt::green) : result == 2 ? QColor(Qt::red) : QColor(Qt::lightGray));
  painter.drawEllipse(1, 1, 12, 12);
  painter.end();
  image->setPixmap(pixmap);
  image->setProperty("result", result);
}

}  // namespace morvell
