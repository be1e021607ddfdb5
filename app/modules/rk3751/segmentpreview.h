// The display module's preview: two lines of four 16-segment cells with a
// decimal point each, lit segments red and unlit grey. The upper line at
// y = 20, the lower at y = 110, cell i at x = 165 + 60 × i.
#pragma once

#include "modules/rules/segmentfont.h"

#include <QByteArray>
#include <QWidget>

#include <array>

namespace morvell {

class TSegmentPreview : public QWidget {
  Q_OBJECT

 public:
  explicit TSegmentPreview(QWidget* parent = nullptr);

  // The texts as Windows-1251 bytes.
  void ShowLines(const QByteArray& upper, const QByteArray& lower);
  void Blank();
  const modules::TSegmentLine& Line(int n) const { return lines_.at(static_cast<size_t>(n)); }
  QSize sizeHint() const override { return {420, 200}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::array<modules::TSegmentLine, 2> lines_{};
};

}  // namespace morvell
