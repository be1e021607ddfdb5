/*
 * Shows a fixed drawing of the setpoint logic. The window only hosts TSchemePicture, which paints
 * sixteen labelled setpoint boxes, each wired through a NOT circle into an AND or an OR box, with
 * both boxes joined to a single output box. Nothing is read from a device.
 */
#include "config/fmmshowsettingschema.h"

#include "config/settingtctexts.h"

#include <QPainter>
#include <QVBoxLayout>

namespace morvell {
namespace {

// Setpoints 1..16 -> NOT -> AND / OR -> hold time -> output.
class TSchemePicture : public QWidget {
 public:
  explicit TSchemePicture(QWidget* parent) : QWidget(parent) { setMinimumSize(560, 400); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(Qt::black);
    const int rowHeight = 22, top = 16;
    // Rows are 22 pixels apart from y 16, so the sixteenth box starts at 16 + 15 * 22 = 346 and
    // ends within the 400-pixel minimum height.
    for (int k = 0; k < 16; ++k) {
      const int y = top + k * rowHeight;
      p.drawRect(10, y, 70, rowHeight - 6);
      p.drawText(QRect(10, y, 70, rowHeight - 6), Qt::AlignCenter, QString::fromUtf8("\xD0\xA3\xD1\x81\xD1\x82") + QString::number(k + 1));
      p.drawLine(80, y + 8, 120, y + 8);
      p.drawEllipse(QPoint(124, y + 8), 4, 4);
      // Setpoints 1..8 run to the middle of the AND box (90 + 60 / 2 = 120), and 9..16 to the
      // middle of the OR box (230 + 30 = 260).
      p.drawLine(128, y + 8, 200, k < 8 ? 120 : 260);
    }
    p.drawText(110, top - 4, QStringLiteral("NOT"));
    const QRect andGate(200, 90, 80, 60), orGate(200, 230, 80, 60), output(420, 165, 110, 50);
    p.drawRect(andGate);
    p.drawText(andGate, Qt::AlignCenter, QStringLiteral("AND"));
    p.drawRect(orGate);
    p.drawText(orGate, Qt::AlignCenter, QStringLiteral("OR"));
    // Both gate lines meet at (340, 190), which joins the output box at its vertical middle, 165 +
    // 50 / 2.
    p.drawLine(280, 120, 340, 190);
    p.drawLine(280, 260, 340, 190);
    p.drawLine(340, 190, 420, 190);
    p.drawRect(output);
    p.drawText(output, Qt::AlignCenter, QString::fromUtf8(settingtctexts::kOutputsPane) + QStringLiteral(", *1/256 c"));
  }
};

}  // namespace

TfmShowSettingSchema::TfmShowSettingSchema(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("fmShowSettingSchema"));
  setWindowTitle(QString::fromUtf8(settingtctexts::kSchemeCaption));
  auto* layout = new QVBoxLayout(this);
  auto* picture = new TSchemePicture(this);
  picture->setObjectName(QStringLiteral("SchemeImage"));
  layout->addWidget(picture);
}

}  // namespace morvell
