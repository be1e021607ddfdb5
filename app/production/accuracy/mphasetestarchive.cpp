/*
 * A dialog that logs one device's phase or frequency values at a set interval for a set time on a
 * worker, then appends them to a text file named by kind and time. Open stores the channel and
 * address and resets the interval to 200 ms and the run time to 10 s. Start reads the identity,
 * then runs RunPhaseLog with stop_, which reject sets before waiting for the worker. The finish
 * handler writes the file and shows the longest gap between reading starts in seconds.
 */
#include "production/accuracy/mphasetestarchive.h"

#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <memory>
#include <optional>

#include "core/displayformat.h"
#include "core/messageservice.h"
#include "core/utf8text.h"
#include "production/accuracy/accuracytexts.h"
#include "production/accuracy/identitywaiting.h"
#include "production/accuracy/phaselog.h"
#include "production/coefficients/coefficienttexts.h"
#include "ui/placement.h"

namespace morvell {

TfmPhaseTestArchive::TfmPhaseTestArchive(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("fmPhaseTestArchive"));
  setWindowTitle(Utf8(accuracytexts::kPhaseLogCaption));
  auto* grid = new QGridLayout(this);
  kind_ = new QComboBox(this);
  kind_->setObjectName(QStringLiteral("TypeLogComboBox"));
  kind_->addItems({Utf8(accuracytexts::kPhaseKind), Utf8(accuracytexts::kFrequencyKind)});
  interval_ = new QSpinBox(this);
  interval_->setObjectName(QStringLiteral("PauseCalcEdit"));
  // The interval is in milliseconds, up to 600000.
  interval_->setRange(1, 600000);
  runTime_ = new QSpinBox(this);
  runTime_->setObjectName(QStringLiteral("TimeWork"));
  // The run time is in seconds, up to 86400.
  runTime_->setRange(1, 86400);
  start_ = new QPushButton(Utf8(accuracytexts::kStart), this);
  start_->setObjectName(QStringLiteral("StartButton"));
  impulseTime_ = new QLabel(this);
  impulseTime_->setObjectName(QStringLiteral("ImpulseTime"));
  grid->addWidget(kind_, 0, 0, 1, 2);
  grid->addWidget(interval_, 1, 0);
  grid->addWidget(runTime_, 1, 1);
  grid->addWidget(start_, 2, 0);
  grid->addWidget(impulseTime_, 2, 1);
  connect(start_, &QPushButton::clicked, this, [this] { StartButtonClick(); });
  KeepPlaced(this, TPlacement::Standard);
}

bool TfmPhaseTestArchive::Open(int32_t channel, int address) {
  channel_ = channel;
  address_ = address;
  interval_->setValue(200);
  runTime_->setValue(10);
  impulseTime_->clear();
  start_->setEnabled(true);
  exec();
  return true;
}

void TfmPhaseTestArchive::StartButtonClick() {
  if (worker_.Running()) return;
  const int32_t channel = channel_;
  const int address = address_;
  const auto identity = ReadIdentityWaiting(channel, address);
  if (!identity) {
    // A device that does not answer gets an error box and no log starts.
    Messages().SystemBox(Utf8(accuracytexts::kErrorCaption), Utf8(accuracytexts::kNoAnswer), TBoxButtons::Ok, TBoxIcon::Error);
    return;
  }
  // The combo's index is the kind: 0 is phase, 1 is frequency, in the order the items were added.
  const auto kind = static_cast<TPhaseLogKind>(kind_->currentIndex());
  // Read on the main thread before the worker starts, so the worker uses fixed copies.
  const double interval = interval_->value();
  const double seconds = runTime_->value();
  start_->setEnabled(false);
  stop_ = false;
  // Shared, so the worker fills the run and the finish handler writes it.
  auto run = std::make_shared<TPhaseLogRun>();
  const TSensorType id = *identity;
  worker_.Start(
      [=, this](TWorkerContext&) {
        TSteadyPhaseLogClock clock;
        *run = RunPhaseLog(DevicePhaseLogRead(channel, address, id, kind), interval, seconds, stop_, clock);
      },
      [this, run, kind] {
        // The log is written even when closing ended it early, with the readings taken so far; a
        // write failure shows an error and the gap is still shown.
        if (!WritePhaseLog(PhaseLogFileName(kind, QDateTime::currentDateTime()), kind, *run))
          Messages().ShowError(Utf8(coefficienttexts::kFileNotWritten));
        // Milliseconds over 1000 give seconds: a gap of 203.5 ms shows "0.203500".
        impulseTime_->setText(FormatC("%3.6f", run->longestGapMs / 1000));
        start_->setEnabled(true);
      });
}

void TfmPhaseTestArchive::reject() {
  stop_ = true;
  if (worker_.Running()) worker_.Wait(this);
  start_->setText(Utf8(accuracytexts::kStart));
  QDialog::reject();
}

}  // namespace morvell
