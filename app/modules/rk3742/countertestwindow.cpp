#include "modules/rk3742/countertestwindow.h"

#include "modules/rk3742/countertestengine.h"
#include "modules/modulecontrols.h"
#include "modules/moduletexts.h"
#include "modules/rk3742/rk3742paneltexts.h"
#include "core/utf8text.h"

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
  top->addWidget(new QLabel(Utf8(moduletexts::kTestSeconds), this), 0, 0);
  seconds_ = Edit(QStringLiteral("EditSeconds"), this);
  seconds_->setText(QStringLiteral("60"));
  top->addWidget(seconds_, 0, 1);
  active_ = new QRadioButton(Utf8(moduletexts::kTestActive), this);
  active_->setObjectName(QStringLiteral("RadioActive"));
  active_->setChecked(true);
  reactive_ = new QRadioButton(Utf8(moduletexts::kTestReactive), this);
  reactive_->setObjectName(QStringLiteral("RadioReactive"));
  top->addWidget(active_, 1, 0);
  top->addWidget(reactive_, 1, 1);
  top->addWidget(new QLabel(Utf8(moduletexts::kTestState), this), 2, 0);
  bits_ = ModuleValue(QStringLiteral("LabelState"), this, 90);
  top->addWidget(bits_, 2, 1);
  top->addWidget(new QLabel(Utf8(moduletexts::kTestLeft), this), 3, 0);
  left_ = ModuleValue(QStringLiteral("LabelLeft"), this, 90);
  top->addWidget(left_, 3, 1);
  layout->addLayout(top);

  auto* table = new QGroupBox(this);
  table->setObjectName(QStringLiteral("GroupCounters"));
  auto* grid = new QGridLayout(table);
  grid->addWidget(new QLabel(Utf8(moduletexts::kTestSensor), table), 0, 1);
  grid->addWidget(new QLabel(Utf8(moduletexts::kTestReference), table), 0, 2);
  for (int i = 0; i < 5; ++i) {
    grid->addWidget(new QLabel(QString::number(i + 1), table), i + 1, 0);
    sensor_[static_cast<size_t>(i)] = ModuleValue(QStringLiteral("Sensor%1").arg(i + 1), table, 90);
    reference_[static_cast<size_t>(i)] = ModuleValue(QStringLiteral("Reference%1").arg(i + 1), table, 90);
    grid->addWidget(sensor_[static_cast<size_t>(i)], i + 1, 1);
    grid->addWidget(reference_[static_cast<size_t>(i)], i + 1, 2);
  }
  layout->addWidget(table);

  auto* buttons = new QHBoxLayout;
  auto* start = Button(QStringLiteral("ButtonStart"), moduletexts::kTestStart, this);
  auto* state = Button(QStringLiteral("ButtonState"), moduletexts::kTestState, this);
  auto* counters = Button(QStringLiteral("ButtonCounters"), moduletexts::kTestCounters, this);
  buttons->addWidget(start);
  buttons->addWidget(state);
  buttons->addWidget(counters);
  layout->addLayout(buttons);

  connect(start, &QPushButton::clicked, this, [this, start] {
    const auto seconds = static_cast<uint16_t>(Field(seconds_, 0, 0xFFFF));
    const int kind = reactive_->isChecked() ? 1 : 0;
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
          if (!outcome.ok) return;
          for (size_t i = 0; i < 5; ++i) {
            sensor_[i]->setText(QString::number(read->sensor[i]));
            reference_[i]->setText(QString::number(read->reference[i]));
          }
        });
  });
}

void Tfmm3742Test::ShowTest(int32_t channel, int address, QWidget* owner) {
  channel_ = channel;
  address_ = address;
  if (owner && parentWidget() != owner) setParent(owner, windowFlags() | Qt::Dialog);
  show();
  raise();
}

}  // namespace morvell
