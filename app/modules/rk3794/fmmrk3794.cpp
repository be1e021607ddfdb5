/*
 * A window for the maker's sensor modules in three modes: frequency, current or voltage.
 * ShowModule refuses any mode that SensorModeTexts does not know, stores the mode and hands over
 * to TModuleWindow, whose hooks this class overrides for the expected type, the texts shown on
 * opening, clearing and one read pass. The two apply buttons each run one engine call through
 * RunOperation and report in the message label whether the module answered. The current range is
 * file-wide, so a choice made by clicking the data label in current mode still holds in the next
 * window.
 */
#include "modules/rk3794/fmmrk3794.h"

#include "core/utf8text.h"
#include "modules/modulecontrols.h"
#include "modules/modulelamp.h"
#include "modules/moduletexts.h"
#include "modules/rk3794/rk3794texts.h"
#include "ui/formbuilder.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace morvell {
namespace {

// Process-wide, as the choice outlives the window.
modules::TCurrentRange currentRange = modules::TCurrentRange::UpTo1A;

// Milliseconds after reading starts before the lamp may be lit.
constexpr int kLampDelay = 30;

}  // namespace

TfmRK3794::TfmRK3794(QWidget* parent) : TModuleWindow(IO_RK3794, parent) {
  setObjectName(QStringLiteral("fmRK3794"));
  IdentityGroup()->hide();
  auto* layout = new QVBoxLayout(this);
  const auto [data, grid] = form::GroupGrid(this, {}, "GroupData");
  model_ = ModuleValue(QStringLiteral("LabelModel"), data, 90);
  dataLabel_ = new QLabel(data);
  dataLabel_->setObjectName(QStringLiteral("LabelData"));
  dataLabel_->setCursor(Qt::PointingHandCursor);
  // Clicks on the data label reach eventFilter, which toggles the current range.
  dataLabel_->installEventFilter(this);
  range_ = ModuleValue(QStringLiteral("LabelRange"), data, 90);
  value_ = ModuleValue(QStringLiteral("LabelValue"), data, 90);
  stage_ = ModuleValue(QStringLiteral("LabelStage"), data, 90);
  extra_ = ModuleValue(QStringLiteral("LabelExtra"), data, 90);
  lamp_ = MakeLamp(QStringLiteral("LampReading"), data);
  // Two labels a row: model and lamp, data label and value, range and stage.
  form::PlaceRows(grid, {{model_, lamp_}, {dataLabel_, value_}, {range_, stage_}});
  // The extra text spans both columns of row 3.
  grid->addWidget(extra_, 3, 0, 1, 2);
  layout->addWidget(data);

  const auto [rangeGroup, rrow] = form::GroupRow(this, Utf8(moduletexts::k3794RangeGroup), "GroupRange");
  start_ = new QRadioButton(Utf8(moduletexts::k3794RangeStart), rangeGroup);
  start_->setObjectName(QStringLiteral("RadioRangeStart"));
  // Range point 0, the start, is chosen until the user picks the end.
  start_->setChecked(true);
  end_ = new QRadioButton(Utf8(moduletexts::k3794RangeEnd), rangeGroup);
  end_->setObjectName(QStringLiteral("RadioRangeEnd"));
  setRange_ = ModuleButton(QStringLiteral("ButtonRange"), moduletexts::k3794Apply, rangeGroup);
  form::PlaceRow(rrow, {start_, end_, setRange_});
  layout->addWidget(rangeGroup);

  const auto [shiftGroup, srow] = form::GroupRow(this, Utf8(moduletexts::k3794ShiftGroup), "GroupShift");
  shift_ = new QLineEdit(shiftGroup);
  shift_->setObjectName(QStringLiteral("EditShift"));
  setShift_ = ModuleButton(QStringLiteral("ButtonShift"), moduletexts::k3794Apply, shiftGroup);
  form::PlaceRow(srow, {shift_, setShift_});
  layout->addWidget(shiftGroup);

  message_ = ModuleValue(QStringLiteral("LabelMessage"), this, 90);
  layout->addWidget(message_);
  layout->addWidget(ReadButton());

  connect(setRange_, &QPushButton::clicked, this, [this] {
    // 0 start, 1 end, the values SetRangePoint takes.
    const int point = start_->isChecked() ? 0 : 1;
    // Channel and address are read here and copied into the operation lambda by value, so it does
    // not call back into the window.
    const int32_t channel = Channel();
    const int address = Address();
    // Both the operation and the finishing step hold this pointer: the first stores whether the
    // module answered, the second reads it to choose the message.
    auto answered = std::make_shared<bool>(false);
    RunOperation(setRange_, [=](const TEngineContext&) {
      *answered = TRk3794Engine(channel, address).SetRangePoint(point);
      return TEngineOutcome{};
    }, [this, answered](const TEngineOutcome&) {
      message_->setText(Utf8(*answered ? moduletexts::k3794RangeDone : moduletexts::k3794RangeNoAnswer));
    });
  });
  connect(setShift_, &QPushButton::clicked, this, [this] {
    bool ok = false;
    // Text that does not parse as a number sends 0.
    const double typed = shift_->text().trimmed().toDouble(&ok);
    // The number is passed to TruncatedField with the bounds 0 and 0xFFFF before it becomes the
    // shift value.
    const int value = static_cast<int>(TruncatedField(ok ? typed : 0.0, 0, 0xFFFF));
    const int32_t channel = Channel();
    const int address = Address();
    auto answered = std::make_shared<bool>(false);
    RunOperation(setShift_, [=](const TEngineContext&) {
      *answered = TRk3794Engine(channel, address).SetZeroShift(value);
      return TEngineOutcome{};
    }, [this, answered](const TEngineOutcome&) {
      message_->setText(Utf8(*answered ? moduletexts::k3794ShiftDone : moduletexts::k3794ShiftNoAnswer));
    });
  });
}

bool TfmRK3794::ShowModule(int32_t channel, int address, int mode) {
  // An unknown mode is refused before mode_ changes or the window opens.
  if (!modules::SensorModeTexts(mode)) return false;
  mode_ = mode;
  return TModuleWindow::ShowModule(channel, address);
}

// The result is dereferenced unchecked; mode_ only holds the initial 1 or a mode ShowModule
// accepted.
int TfmRK3794::ExpectedType() const { return modules::SensorModeTexts(mode_)->expectedType; }

bool TfmRK3794::OpenReads() {
  const modules::TSensorModeTexts* texts = modules::SensorModeTexts(mode_);
  setWindowTitle(Utf8(texts->caption));
  model_->setText(Utf8(texts->model));
  // The label names the range the values are shown in.
  dataLabel_->setText(mode_ == 2 ? Utf8(modules::CurrentRangeName(currentRange)) : Utf8(texts->dataLabel));
  message_->clear();
  // The shift edit starts at 0 on each opening.
  shift_->setText(QStringLiteral("0"));
  return true;
}

void TfmRK3794::ClearData() {
  // The four values are emptied and the lamp is turned off.
  for (QLabel* l : {range_, value_, stage_, extra_}) l->clear();
  SetLook(lamp_, modules::kLookOff);
}

TModuleWindow::TPass TfmRK3794::ReadPass() {
  return PassOf(TRk3794Engine(Channel(), Address()).ReadData(), [this](const auto& a) { ShowData(a); });
}

void TfmRK3794::ShowData(const TSensorAnswer& answer) {
  // The display rule is chosen by the mode, and current values are shown in the range now chosen.
  const auto shown = modules::ShowSensorData(static_cast<modules::TSensorMode>(mode_), answer, currentRange);
  range_->setText(QString::fromStdString(shown.range));
  value_->setText(QString::fromStdString(shown.value));
  stage_->setText(QString::fromStdString(shown.stage));
  extra_->setText(QString::fromStdString(shown.extra));
}

void TfmRK3794::ReadingStarted() {
  // Reading() is checked again when the timer fires, so a read that ended within the delay leaves
  // the lamp off.
  QTimer::singleShot(kLampDelay, this, [this] {
    if (Reading()) SetLook(lamp_, modules::kLookOn);
  });
}

bool TfmRK3794::eventFilter(QObject* watched, QEvent* event) {
  // A release on the data label is swallowed in every mode, but only mode 2 changes the range.
  if (watched == dataLabel_ && event->type() == QEvent::MouseButtonRelease) {
    if (mode_ == 2) {
      // The range is stored file-wide, so the choice carries over to later windows.
      currentRange = modules::OtherCurrentRange(currentRange);
      dataLabel_->setText(Utf8(modules::CurrentRangeName(currentRange)));
    }
    return true;
  }
  return TModuleWindow::eventFilter(watched, event);
}

}  // namespace morvell
