/*
 * Runs RunMinuteSync for the kept channel on the worker against clock_, with a progress hook that
 * posts each percent to the bar on this thread. OK starts the run and swaps which button is
 * enabled; Stop asks the worker to stop; reject stops a running wait and joins it before closing.
 * The completion callback re-enables OK.
 */
#include "config/fmmsynktime.h"

#include "config/clocktexts.h"
#include "config/minutesync.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace morvell {

TfmSynkTime::TfmSynkTime(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TfmSynkTime"));
  setWindowTitle(QString::fromUtf8(clocktexts::kSynkTimeCaption));
  auto* layout = new QVBoxLayout(this);
  progress_ = new QProgressBar(this);
  progress_->setObjectName(QStringLiteral("ProgressBar"));
  progress_->setRange(0, 100);
  layout->addWidget(progress_);
  auto* buttons = new QHBoxLayout;
  ok_ = new QPushButton(QString::fromUtf8(clocktexts::kOkCaption), this);
  ok_->setObjectName(QStringLiteral("SinkButton"));
  stop_ = new QPushButton(QString::fromUtf8(clocktexts::kStopCaption), this);
  stop_->setObjectName(QStringLiteral("StopButton"));
  buttons->addWidget(ok_);
  buttons->addWidget(stop_);
  layout->addLayout(buttons);
  ShowRunning(false);
  connect(ok_, &QPushButton::clicked, this, &TfmSynkTime::OkClick);
  connect(stop_, &QPushButton::clicked, this, &TfmSynkTime::StopClick);
}

bool TfmSynkTime::OpenForDevice(int32_t channel, int /*address*/) {
  channel_ = channel;
  exec();
  return true;
}

void TfmSynkTime::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The bar is reset on every showing, not only the first.
  progress_->setValue(0);
}

void TfmSynkTime::reject() {
  // The wait ends within one round of its loop.
  if (worker_.Running()) worker_.StopAndJoin();
  QDialog::reject();
}

void TfmSynkTime::ShowRunning(bool running) {
  ok_->setEnabled(!running);
  stop_->setEnabled(running);
}

void TfmSynkTime::OkClick() {
  if (worker_.Running()) return;
  const int32_t channel = channel_;
  // Copies of the channel, clock pointer and bar are captured by value, so the job reads no member
  // of the dialog.
  TPcClock* clock = clock_;
  QProgressBar* bar = progress_;
  progress_->setValue(0);
  worker_.SetActivity(QString());
  const bool started = worker_.Start(
      [=](TWorkerContext& context) {
        TEngineContext steps = WorkerEngineContext(context);
        // The bar is set by posting to this thread, never from the worker.
        steps.progress = [&context, bar](int percent) { context.Post([bar, percent] { bar->setValue(percent); }); };
        RunMinuteSync(channel, *clock, steps);
      },
      [this] { ShowRunning(false); });
  // If Start fails, the buttons stay in their idle state.
  ShowRunning(started);
}

void TfmSynkTime::StopClick() { worker_.Stop(); }

}  // namespace morvell
