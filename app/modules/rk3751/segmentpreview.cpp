#include "modules/rk3751/segmentpreview.h"

#include <QPainter>
#include <QPolygonF>

namespace morvell {
namespace {

constexpr int kLineY[2] = {20, 110};
constexpr int kCellX = 165, kCellStep = 60;
constexpr double kW = 40, kH = 70, kT = 5;  // cell width, height, stroke

// The segments of a cell as line pieces (x1, y1, x2, y2) in cell units, by bit.
struct TPiece {
  double x1, y1, x2, y2;
};
constexpr TPiece kPieces[16] = {
    {0, 0, 0.5, 0},      // 0 top left
    {0.5, 0, 1, 0},      // 1 top right
    {1, 0, 1, 0.5},      // 2 upper right
    {1, 0.5, 1, 1},      // 3 lower right
    {0.5, 1, 1, 1},      // 4 bottom right
    {0, 1, 0.5, 1},      // 5 bottom left
    {0, 0.5, 0, 1},      // 6 lower left
    {0, 0, 0, 0.5},      // 7 upper left
    {0, 0, 0.5, 0.5},    // 8 upper-left diagonal
    {0.5, 0, 0.5, 0.5},  // 9 upper middle
    {1, 0, 0.5, 0.5},    // 10 upper-right diagonal
    {0.5, 0.5, 1, 0.5},  // 11 middle right
    {0.5, 0.5, 1, 1},    // 12 lower-right diagonal
    {0.5, 0.5, 0.5, 1},  // 13 lower middle
    {0.5, 0.5, 0, 1},    // 14 lower-left diagonal
    {0, 0.5, 0.5, 0.5},  // 15 middle left
};

}  // namespace

TSegmentPreview::TSegmentPreview(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Preview"));
  setMinimumSize(420, 200);
}

void TSegmentPreview::ShowLines(const QByteArray& upper, const QByteArray& lower) {
  lines_[0] = modules::LayoutSegments(std::string_view(upper.constData(), static_cast<size_t>(upper.size())));
  lines_[1] = modules::LayoutSegments(std::string_view(lower.constData(), static_cast<size_t>(lower.size())));
  update();
}

void TSegmentPreview::Blank() {
  lines_ = {};
  update();
}

void TSegmentPreview::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), QColor(0x20, 0x20, 0x20));
  const QColor lit(0xE0, 0x10, 0x10), unlit(0x50, 0x50, 0x50);
  for (int line = 0; line < 2; ++line) {
    for (int cell = 0; cell < modules::kSegmentCells; ++cell) {
      const double x0 = kCellX + kCellStep * cell, y0 = kLineY[line];
      const modules::TSegmentCell& c = lines_[static_cast<size_t>(line)][static_cast<size_t>(cell)];
      for (int bit = 0; bit < 16; ++bit) {
        const TPiece& s = kPieces[bit];
        p.setPen(QPen((c.mask >> bit) & 1 ? lit : unlit, kT, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(x0 + s.x1 * kW, y0 + s.y1 * kH), QPointF(x0 + s.x2 * kW, y0 + s.y2 * kH));
      }
      p.setPen(Qt::NoPen);
      p.setBrush(c.point ? lit : unlit);
      p.drawEllipse(QPointF(x0 + kW + 8, y0 + kH), kT, kT);
    }
  }
}

}  // namespace morvell
