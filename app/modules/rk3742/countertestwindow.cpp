/*
 * Builds a non-modal dialog for a timed counter run: a seconds field (60 by default), an active or
 * reactive choice, state and time-left labels, a five-row table of module and reference counters,
 * and Start, State and Counters buttons. Each button copies channel_ and address_, which ShowTest
 * sets, into a job handed to Run, and the job makes a TCounterTestEngine and calls Start,
 * ReadState or ReadCounters. The two reads write into a heap buffer that the job and the follow-up
 * callback share, and the callback copies that buffer into the labels.
 */
#include "modules/rk3742/countertestwindow.h"

#include "core/utf8text.h"
#include "modules/modulecontrols.h"
#include "modules/moduletexts.h"
#include "modules/rk3742/countertestengine.h"
#include "modules/rk3742/rk3742paneltexts.h"
#include "ui/formbuilder.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

namespace morvell {
Tfmm3742Test::Tfmm3742Test(QWidget* parent) : TModuleDialog(parent) {
  setObjectName(QStringLiteral("fmm3742Test"));
  setWindowTitle(Utf8(moduletexts::kTestCaption));
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  auto* top = new QGridLayout;
  seconds_ = Edit(QStringLiteral("EditSeconds"), this);
  seconds_->setText(QStringLiteral("60"));
  form::LabelledRow(top, 0, Utf8(moduletexts::kTestSeconds), seconds_);
  active_ = new QRadioButton(Utf8(moduletexts::kTestActive), this);
  active_->setObjectName(QStringLiteral("RadioActive"));
  active_->setChecked(true);
  reactive_ = new QRadioButton(Utf8(moduletexts::kTestReactive), this);
  reactive_->setObjectName(QStringLiteral("RadioReactive"));
  form::PlaceRows(top, {{active_, reactive_}}, 1);
  bits_ = ModuleValue(QStringLiteral("LabelState"), this, 90);
  form::LabelledRow(top, 2, Utf8(moduletexts::kTestState), bits_);
  left_ = ModuleValue(QStringLiteral("LabelLeft"), this, 90);
  form::LabelledRow(top, 3, Utf8(moduletexts::kTestLeft), left_);
  layout->addLayout(top);

  // Row 0 holds the column headings from column 1; rows 1..5 hold the counter number, then the
  // sensor_ and reference_ labels of that index.
  const auto [table, grid] = form::GroupGrid(this, {}, "GroupCounters");
  form::PlaceRows(grid, {{new QLabel(Utf8(moduletexts::kTestSensor), table),
                          new QLabel(Utf8(moduletexts::kTestReference), table)}},
                  0, 1);
  for (int i = 0; i < 5; ++i) {
    const auto n = static_cast<size_t>(i);
    sensor_[n] = ModuleValue(QStringLiteral("Sensor%1").arg(i + 1), table, 90);
    reference_[n] = ModuleValue(QStringLiteral("Reference%1").arg(i + 1), table, 90);
    form::PlaceRows(grid, {{new QLabel(QString::number(i + 1), table), sensor_[n], reference_[n]}}, i + 1);
  }
  layout->addWidget(table);

  auto* buttons = new QHBoxLayout;
  auto* start = Button(QStringLiteral("ButtonStart"), moduletexts::kTestStart, this);
  auto* state = Button(QStringLiteral("ButtonState"), moduletexts::kTestState, this);
  auto* counters = Button(QStringLiteral("ButtonCounters"), moduletexts::kTestCounters, this);
  form::PlaceRow(buttons, {start, state, counters});
  layout->addLayout(buttons);

  connect(start, &QPushButton::clicked, this, [this, start] {
    // Field is given the bounds 0..0xFFFF, the whole uint16_t range that Start takes.
    const auto seconds = static_cast<uint16_t>(Field(seconds_, 0, 0xFFFF));
    // Energy kind 1 for reactive, 0 for active, the default choice.
    const int kind = reactive_->isChecked() ? 1 : 0;
    // Plain copies go into the job, so it holds values rather than reading the window's members.
    const int32_t channel = channel_;
    const int address = address_;
    Run(start, [=](const TEngineContext&) { return TCounterTestEngine(channel, address).Start(seconds, kind); });
  });
  connect(state, &QPushButton::clicked, this, [this, state] {
    const int32_t channel = channel_;
    const int address = address_;
    auto read = std::make_shared<TCounterTestState>();
    Run(state, [=](const TEngineContext&) { return TCounterTestEngine(channel, address).ReadState(*read); },
        [this, read](const TEngineOutcome&) {
          bits_->setText(read->bits);
          left_->setText(QString::number(read->left));
        });
  });
  connect(counters, &QPushButton::clicked, this, [this, counters] {
    const int32_t channel = channel_;
    const int address = address_;
    auto read = std::make_shared<TCounterTestCounters>();
    Run(counters, [=](const TEngineContext&) { return TCounterTestEngine(channel, address).ReadCounters(*read); },
        [this, read](const TEngineOutcome& outcome) {
          // On a failed read the earlier numbers stay; the state callback above shows its buffer
          // whatever the outcome.
          if (!outcome.ok) return;
          for (size_t i = 0; i < 5; ++i) {
            sensor_[i]->setText(QString::number(read->sensor[i]));
            reference_[i]->setText(QString::number(read->reference[i]));
          }
        });
  });
}

// The channel_ and address_ stored here are what every later button click uses. setParent hides a
// widget in Qt, so show() must follow it; the Qt::Dialog flag keeps the window separate rather
// than embedded in the owner, and raise() brings an already open window forward.
void Tfmm3742Test::ShowTest(int32_t channel, int address, QWidget* owner) {
  channel_ = channel;
  address_ = address;
  if (owner && parentWidget() != owner) setParent(owner, windowFlags() | Qt::Dialog);
  show();
  raise();
}

}  // namespace morvell
