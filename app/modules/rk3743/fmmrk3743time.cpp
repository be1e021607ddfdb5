/*
 * Builds the module's clock dialog: four value labels for the PC time, the module time, the last
 * power-on and the last power-off, plus Read, Write and Exit buttons. ShowClock stores the channel
 * and address, clears the labels and runs the dialog modally. Read or Write passes a TRk3743Clock
 * job to Run and disables the Write button until the finishing callback turns it back on and shows
 * what was gathered. The job and the callback share one TRk3743Times through a shared pointer, so
 * the callback sees whatever parts the engine filled even when it failed part way.
 */
#include "modules/rk3743/fmmrk3743time.h"

#include "core/displayformat.h"
#include "core/utf8text.h"
#include "modules/modulecontrols.h"
#include "modules/rk3743/rk3743texts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace morvell {
namespace {

// Capacity passed to LongDateTimeMs; when that returns nullopt, the label shows an empty text.
constexpr int kDateTimeCapacity = 63;

// A part that was never read gives an empty text, so its label stays blank.
QString TimeText(const std::optional<TSystemTime>& time) {
  if (!time) return {};
  TSystemTime t = *time;
  return LongDateTimeMs(t, kDateTimeCapacity).value_or(QString());
}

}  // namespace

TfmRK3743Time::TfmRK3743Time(QWidget* parent) : TModuleDialog(parent) {
  setObjectName(QStringLiteral("fmRK3743Time"));
  setWindowTitle(Utf8(rk3743texts::kTimeCaption));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  const char* names[] = {"LabelSysTime", "LabelSenTime", "LabelPowerON", "LabelPowerOFF"};
  // Pointers to the members, so the loop below assigns the created labels to pc_, module_,
  // powerOn_ and powerOff_ in the same order as names.
  QLabel** labels[] = {&pc_, &module_, &powerOn_, &powerOff_};
  for (int i = 0; i < 4; ++i) {
    *labels[i] = ModuleValue(QLatin1String(names[i]), this, 260);
    grid->addWidget(*labels[i], i, 0);
  }
  layout->addLayout(grid);
  auto* buttons = new QHBoxLayout;
  read_ = Button(QStringLiteral("ButtonRead"), rk3743texts::kRead, this);
  write_ = Button(QStringLiteral("ButtonWrite"), rk3743texts::kWrite, this);
  auto* close = Button(QStringLiteral("ButtonExit"), rk3743texts::kClose, this);
  buttons->addWidget(read_);
  buttons->addWidget(write_);
  buttons->addWidget(close);
  layout->addLayout(buttons);
  connect(read_, &QPushButton::clicked, this, &TfmRK3743Time::ReadClick);
  connect(write_, &QPushButton::clicked, this, &TfmRK3743Time::WriteClick);
  connect(close, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

bool TfmRK3743Time::ShowClock(int32_t channel, int address) {
  // Refuses to open while the dialog is shown or while a job from an earlier opening still runs;
  // it returns true only after the modal loop has ended.
  if (isVisible() || Worker().Running()) return false;
  channel_ = channel;
  address_ = address;
  for (QLabel* l : {pc_, module_, powerOn_, powerOff_}) l->clear();
  exec();
  return true;
}

void TfmRK3743Time::ReadClick() { Start(false); }
void TfmRK3743Time::WriteClick() { Start(true); }

void TfmRK3743Time::Start(bool write) {
  // Captured by value, so the job does not read the dialog's members.
  const int32_t channel = channel_;
  const int address = address_;
  TPcClock* clock = clock_;
  auto times = std::make_shared<TRk3743Times>();
  write_->setEnabled(false);
  Run(read_, [channel, address, clock, times, write](const TEngineContext& steps) {
    TRk3743Clock engine(channel, address, *clock);
    // The engine's stop test is a zero-ms pause; a false from Pause means the run was stopped.
    engine.SetStopped([steps] { return !steps.Pause(0); });
    return write ? engine.Set(*times) : engine.Read(*times);
  }, [this, times](const TEngineOutcome&) {
    write_->setEnabled(true);
    ShowTimes(*times);
  });
}

void TfmRK3743Time::ShowTimes(const TRk3743Times& times) {
  // In Read, pc and module are only set together, so a new current reading replaces the first two
  // labels and clears the power ones. The power labels are then filled only for the parts the read
  // reached. If Set fails before its Read, nothing is set and every label keeps its old text.
  if (times.module) {
    pc_->setText(TimeText(times.pc));
    module_->setText(TimeText(times.module));
    powerOn_->clear();
    powerOff_->clear();
  }
  if (times.powerOn) powerOn_->setText(TimeText(times.powerOn));
  if (times.powerOff) powerOff_->setText(TimeText(times.powerOff));
}

}  // namespace morvell
