/*
 * Edits the eleven response delays of a setpoint block in memory, shown in seconds. Each spin box
 * starts from DelaySeconds of the block value at DelayOffset(i), and DelayRoundedDown keeps it on
 * its grid. On any close, done() writes every field back through DelayCode to the same offset. The
 * clear button only zeroes the fields; the block changes only when the dialog closes.
 */
#include "config/fmmholdtime.h"

#include "config/setpointtexts.h"
#include "core/utf8text.h"
#include "core/windowregistry.h"
#include "ui/numberfields.h"
#include "ui/placement.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace morvell {
namespace {

// Upper limit of every delay field, in seconds.
constexpr double kLongestDelay = 31.875;

// Object name and label of one field; the array position is the delay index i passed to
// DelayOffset.
struct TDelayField {
  const char* name;
  const char* label;
};
// Bytes 30..34, then 40..45.
constexpr TDelayField kFields[kResponseDelays] = {
    {"MaxCurrentEdit", "Imax"}, {"VoltageMaxEdit", "Umax"},   {"VoltageMinEdit", "Umin"}, {"PowerActiveEdit", "P"},
    {"PowerReactiveEdit", "Q"}, {"TC1Edit", "\xD0\xA2\xD0\xA1" "1"}, {"TC2Edit", "\xD0\xA2\xD0\xA1" "2"},
    {"TC3Edit", "\xD0\xA2\xD0\xA1" "3"}, {"TC4Edit", "\xD0\xA2\xD0\xA1" "4"}, {"TC5Edit", "\xD0\xA2\xD0\xA1" "5"},
    {"TC6Edit", "\xD0\xA2\xD0\xA1" "6"},
};

}  // namespace

TfmHoldTime::TfmHoldTime(TSetpointBlock& block, QWidget* parent) : QDialog(parent), block_(block) {
  setObjectName(QStringLiteral("fmHoldTime"));
  setWindowTitle(Utf8(setpointtexts::kHoldCaption));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(Utf8(setpointtexts::kDelayHeading), this));
  auto* grid = new QGridLayout;
  for (int i = 0; i < kResponseDelays; ++i) {
    auto* field = new QDoubleSpinBox(this);
    field->setObjectName(QLatin1String(kFields[i].name));
    field->setRange(0, kLongestDelay);
    field->setDecimals(3);
    field->setSingleStep(0.125);
    // Without keyboard tracking, valueChanged fires only once typing ends, so rounding does not
    // act on half-typed input.
    field->setKeyboardTracking(false);
    field->setValue(DelaySeconds(block_[DelayOffset(i)]));
    // Whole eighths of a second only.
    connect(field, &QDoubleSpinBox::valueChanged, field, [field](double v) {
      // When rounding changes the value, setValue fires valueChanged again, and the handler runs
      // once more on the rounded value.
      const double rounded = DelayRoundedDown(v);
      if (rounded != v) field->setValue(rounded);
    });
    fields_[i] = field;
    // The first five delays fill columns 0 and 1, the other six fill columns 2 and 3. For example,
    // i = 7 lands in row 2, with its label in column 2 and its field in column 3.
    const int column = i < 5 ? 0 : 2, row = i < 5 ? i : i - 5;
    grid->addWidget(new QLabel(QString::fromUtf8(kFields[i].label), this), row, column);
    grid->addWidget(field, row, column + 1);
  }
  layout->addLayout(grid);
  auto* buttons = new QHBoxLayout;
  auto* clear = new QPushButton(Utf8(setpointtexts::kClearButton), this);
  clear->setObjectName(QStringLiteral("ClearButton"));
  clear->setToolTip(Utf8(setpointtexts::kClearHint));
  clear->setAutoDefault(false);
  auto* close = new QPushButton(Utf8(setpointtexts::kCloseButton), this);
  close->setObjectName(QStringLiteral("CloseButton"));
  close->setAutoDefault(false);
  buttons->addWidget(clear);
  buttons->addWidget(close);
  layout->addLayout(buttons);
  connect(clear, &QPushButton::clicked, this, &TfmHoldTime::ClearClick);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

void TfmHoldTime::ClearClick() {
  // Only the fields are zeroed; the block receives the zeros in done().
  for (auto* field : fields_) field->setValue(0);
}

void TfmHoldTime::done(int result) {
  TakeTypedValues(this);  // closed by Esc or the frame while a field is being typed in
  for (int i = 0; i < kResponseDelays; ++i) block_[DelayOffset(i)] = DelayCode(fields_[i]->value());
  QDialog::done(result);
}

// Placed at a fixed offset from the main window's origin point each time the dialog is shown.
void TfmHoldTime::showEvent(QShowEvent* event) {
  if (QWidget* main = Windows().MainWindow())
    move(PlacementPoint(TPlacement::MainOrigin, main->frameGeometry(), width()) + QPoint(5, 73));
  QDialog::showEvent(event);
}

}  // namespace morvell
