/*
 * Builds the module clock window, which has four caption and value rows, a check box for the power
 * times, and Read, Write and Close buttons. Read and Write both go through Start. Start copies the
 * channel, address, check box state and clock into a job that runs a TRk3742ClockEngine. When the
 * job completes, the buttons are enabled again and the shared reading is shown. Opened clears the
 * four values before each showing.
 */
#include "modules/rk3742/fmmuso3742time.h"

#include "core/utf8text.h"
#include "modules/modulecontrols.h"
#include "modules/rk3742/rk3742texts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace morvell {

TfmmUso3742Time::TfmmUso3742Time(QWidget* parent) : TRk3742Window(parent) {
  setObjectName(QStringLiteral("fmmUso3742Time"));
  setWindowTitle(Utf8(rk3742texts::kTimeCaption));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  // The three arrays are parallel: row i gets captions[i] and a value label named names[i], which
  // is stored through values[i] into the member it points to.
  const char* captions[] = {rk3742texts::kPcTime, rk3742texts::kModuleTime, rk3742texts::kPowerOn,
                            rk3742texts::kPowerOff};
  const char* names[] = {"LabelSysTime", "LabelSenTime", "LabelPowerON", "LabelPowerOFF"};
  QLabel** values[] = {&pc_, &module_, &powerOn_, &powerOff_};
  for (int i = 0; i < 4; ++i) {
    grid->addWidget(new QLabel(Utf8(captions[i]), this), i, 0);
    *values[i] = ModuleValue(QLatin1String(names[i]), this, 240);
    grid->addWidget(*values[i], i, 1);
  }
  powerTimes_ = new QCheckBox(this);
  powerTimes_->setObjectName(QStringLiteral("CheckPowerTimes"));
  // The check box spans rows 2 and 3, beside the power-on and power-off rows that it decides
  // about.
  grid->addWidget(powerTimes_, 2, 2, 2, 1);
  layout->addLayout(grid);
  auto* buttons = new QHBoxLayout;
  read_ = Button(QStringLiteral("ButtonRead"), rk3742texts::kRead, this);
  write_ = Button(QStringLiteral("ButtonWrite"), rk3742texts::kWrite, this);
  auto* exit = Button(QStringLiteral("ButtonExit"), rk3742texts::kClose, this);
  buttons->addWidget(read_);
  buttons->addWidget(write_);
  buttons->addWidget(exit);
  layout->addLayout(buttons);
  connect(read_, &QPushButton::clicked, this, [this] { Start(false); });
  connect(write_, &QPushButton::clicked, this, [this] { Start(true); });
  connect(exit, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

void TfmmUso3742Time::Opened() {
  for (QLabel* l : {pc_, module_, powerOn_, powerOff_}) l->clear();
}

void TfmmUso3742Time::Start(bool write) {
  // The job works only on these copies and on the shared reading. The shared_ptr keeps the reading
  // alive until both the job and the completion callback are done with it.
  const int32_t channel = channel_;
  const int address = address_;
  const bool powerTimes = powerTimes_->isChecked();
  TPcClock* clock = clock_;
  auto reading = std::make_shared<TRk3742ClockReading>();
  // Both buttons stay disabled until the completion callback, so a second exchange cannot start
  // over this one.
  read_->setEnabled(false);
  write_->setEnabled(false);
  Run(nullptr, [channel, address, powerTimes, clock, reading, write](const TEngineContext& steps) {
    TRk3742ClockEngine engine(channel, address, *clock);
    // A false Pause(0) counts as stopped, which ends Write's wait for the PC's second to change.
    engine.SetStopped([steps] { return !steps.Pause(0); });
    return write ? engine.Write(powerTimes, *reading) : engine.Read(powerTimes, *reading);
  }, [this, reading, powerTimes](const TEngineOutcome&) {
    read_->setEnabled(true);
    write_->setEnabled(true);
    ShowReading(*reading, powerTimes);
  });
}

void TfmmUso3742Time::ShowReading(const TRk3742ClockReading& reading, bool powerTimes) {
  // What was displayed before stays when the read failed.
  if (!reading.module) return;
  module_->setText(Rk3742TimeText(*reading.module));
  pc_->setText(Rk3742PcTimeText(reading.pc));
  // Without power times the two rows are cleared, so older values do not stand beside a new module
  // time.
  if (!powerTimes) {
    powerOn_->clear();
    powerOff_->clear();
    return;
  }
  if (reading.powerOn) powerOn_->setText(Rk3742TimeText(*reading.powerOn));
  if (reading.powerOff) powerOff_->setText(Rk3742TimeText(*reading.powerOff));
}

}  // namespace morvell
