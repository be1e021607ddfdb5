/*
 * Shows the snapshot a fixation stored in the module: eight input lamps, the fixation time and
 * counters 5..8. The Read button runs TRk3742ClockEngine::ReadFixed with the base window's
 * channel_ and address_ into a shared TRk3742Fixed, and the callback copies it into the widgets
 * only when the read succeeded. Opened resets every lamp and label, so values read from an earlier
 * module are not shown.
 */
#include "modules/rk3742/fmmfixeddata.h"

#include "core/utf8text.h"
#include "modules/modulecontrols.h"
#include "modules/modulelamp.h"
#include "modules/rk3742/rk3742clockengine.h"
#include "modules/rk3742/rk3742texts.h"
#include "modules/rules/statuslamps.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace morvell {

TfmFixedData::TfmFixedData(QWidget* parent) : TRk3742Window(parent) {
  setObjectName(QStringLiteral("fmFixedData"));
  setWindowTitle(Utf8(rk3742texts::kFixedCaption));
  auto* layout = new QVBoxLayout(this);
  auto* lamps = new QGridLayout;
  for (int i = 0; i < 8; ++i) {
    lamps->addWidget(new QLabel(QString::number(i + 1), this), 0, i);
    inputs_[size_t(i)] = MakeLamp(QStringLiteral("Input%1").arg(i + 1), this);
    lamps->addWidget(inputs_[size_t(i)], 1, i);
  }
  layout->addLayout(lamps);
  auto* timeRow = new QHBoxLayout;
  timeRow->addWidget(new QLabel(Utf8(rk3742texts::kFixedTime), this));
  time_ = ModuleValue(QStringLiteral("LabelTime"), this, 200);
  timeRow->addWidget(time_, 1);
  layout->addLayout(timeRow);
  auto* group = new QGroupBox(Utf8(rk3742texts::kCounters), this);
  group->setObjectName(QStringLiteral("GroupCounters"));
  auto* cgrid = new QGridLayout(group);
  // Rows 0..3 carry counters 5..8: counters_[i] and fixed->counters[i] both mean counter i + 5.
  for (int i = 0; i < 4; ++i) {
    cgrid->addWidget(new QLabel(QString::number(i + 5), group), i, 0);
    counters_[size_t(i)] = ModuleValue(QStringLiteral("Counter%1").arg(i + 5), group);
    cgrid->addWidget(counters_[size_t(i)], i, 1);
  }
  layout->addWidget(group);
  auto* buttons = new QHBoxLayout;
  read_ = Button(QStringLiteral("ButtonRead"), rk3742texts::kRead, this);
  auto* exit = Button(QStringLiteral("ButtonExit"), rk3742texts::kExit, this);
  buttons->addWidget(read_);
  buttons->addWidget(exit);
  layout->addLayout(buttons);

  connect(read_, &QPushButton::clicked, this, [this] {
    const int32_t channel = channel_;
    const int address = address_;
    auto fixed = std::make_shared<TRk3742Fixed>();
    Run(read_, [channel, address, fixed](const TEngineContext&) {
      return TRk3742ClockEngine(channel, address).ReadFixed(*fixed);
    }, [this, fixed](const TEngineOutcome& outcome) {
      // A failed read leaves the window as it was.
      if (!outcome.ok) return;
      // Bit i of inputs lights lamp i + 1; inputs 0x05 lights lamps 1 and 3.
      for (int i = 0; i < 8; ++i)
        SetLook(inputs_[size_t(i)], (fixed->inputs >> i) & 1 ? modules::kLookOn : modules::kLookOff);
      for (int i = 0; i < 4; ++i) counters_[size_t(i)]->setText(QString::number(fixed->counters[i]));
      time_->setText(Rk3742TimeText(fixed->time));
    });
  });
  connect(exit, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

void TfmFixedData::Opened() {
  for (QLabel* l : inputs_) SetLook(l, modules::kLookOff);
  for (QLabel* l : counters_) l->clear();
  time_->clear();
}

}  // namespace morvell
