/*
 * Builds the averaged-data dialog and drives TDataLogEngine through the worker. Prepare opens the
 * device on the worker and blocks until that ends. RunClick starts a run whose result is shown by
 * the finishing lambda. HeaderClick calls the engine directly, and only while the worker is idle.
 * The worker is stopped and joined both in done and in the destructor, so no job outlives the
 * window. The sample count and the log file name are kept in the settings between runs.
 */
#include "journals/fmmdatalog.h"

#include "core/commandtable.h"
#include "core/messageservice.h"
#include "core/settingkeys.h"
#include "core/utf8text.h"
#include "core/windowregistry.h"
#include "journals/datalogtexts.h"
#include "ui/placement.h"

#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>

#include <memory>

namespace morvell {
namespace {

// The largest sample count the spin box accepts; the lower bound of one is set beside it.
constexpr int kMostSamples = 1000000;

}  // namespace

TfmDataLog::TfmDataLog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("fmDataLog"));
  setWindowTitle(Utf8(datalogtexts::kCaption));
  setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(Utf8(datalogtexts::kCountLabel), this), 0, 0);
  count_ = new QSpinBox(this);
  count_->setObjectName(QStringLiteral("MedimCountEdit"));
  count_->setRange(1, kMostSamples);  // at least one sample: the averages divide by the count
  layout->addWidget(count_, 1, 0);
  run_ = new QPushButton(Utf8(datalogtexts::kRead), this);
  run_->setObjectName(QStringLiteral("RunButton"));
  run_->setAutoDefault(false);
  header_ = new QPushButton(Utf8(datalogtexts::kHeader), this);
  header_->setObjectName(QStringLiteral("RxSpeedButton1"));
  header_->setAutoDefault(false);
  layout->addWidget(run_, 1, 1);
  layout->addWidget(header_, 1, 2);
  // SetFixedSize makes the dialog take its layout's size, matching the fixed-size window hint set
  // above.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  connect(run_, &QPushButton::clicked, this, &TfmDataLog::RunClick);
  connect(header_, &QPushButton::clicked, this, &TfmDataLog::HeaderClick);
  KeepPlaced(this, TPlacement::Standard);
}

// Joining here keeps a job that captured this from touching engine_ or the buttons after
// destruction.
TfmDataLog::~TfmDataLog() { worker_.StopAndJoin(); }

// Uses the locale's decimal point only when it is a single ASCII character, because the engine
// takes a plain char; any other separator falls back to '.'.
char TfmDataLog::DecimalSeparator() {
  const QString point = QLocale().decimalPoint();
  return point.size() == 1 && point.at(0).unicode() < 0x80 ? point.at(0).toLatin1() : '.';
}

bool TfmDataLog::Prepare(int32_t channel, int address) {
  // Refuses while the worker is busy, so the open cannot overlap a run.
  if (worker_.Running()) return false;
  count_->setValue(settings::MediumDataCount.Read());
  TEngineOutcome opened;
  worker_.SetActivity({});
  // opened is captured by reference; Wait below blocks until the lambda has finished, so the local
  // still exists when it is written.
  worker_.Start([this, channel, address, &opened](TWorkerContext&) { opened = engine_.Open(channel, address); });
  worker_.Wait();
  ShowOutcome(opened);
  // On failure the buttons are left as they were, and the caller shows no window.
  if (!opened.ok) return false;
  run_->setText(Utf8(datalogtexts::kRead));
  run_->setEnabled(true);
  header_->setEnabled(true);
  return true;
}

bool TfmDataLog::OpenForDevice(int32_t channel, int address) {
  if (!Prepare(channel, address)) return false;
  exec();
  return true;
}

void TfmDataLog::done(int result) {
  worker_.StopAndJoin();
  QDialog::done(result);
}

void TfmDataLog::RunClick() {
  if (worker_.Running()) {
    // Ends between two samples; the button comes back once the worker has ended.
    worker_.Stop();
    run_->setEnabled(false);
    return;
  }
  const int count = count_->value();
  // Saved before the run, so the next Prepare offers the same count again.
  settings::MediumDataCount.Write(count);
  // The name HeaderClick last stored, so the run writes to the file that the latest header began.
  const std::string fileName = settings::MediumDataFileName.Read().toStdString();
  // Read here on the window's side and passed by value into the worker lambda.
  const char decimal = DecimalSeparator();
  run_->setText(Utf8(datalogtexts::kStop));
  header_->setEnabled(false);
  // Both lambdas hold the shared result, so the finishing lambda reads what the worker wrote even
  // after RunClick has returned.
  auto run = std::make_shared<TDataLogRun>();
  worker_.SetActivity({});
  worker_.Start(
      [this, count, fileName, decimal, run](TWorkerContext& context) {
        *run = engine_.Run(count, fileName, decimal, WorkerEngineContext(context));
      },
      [this, run] {
        // Re-enables the run button that the stop branch disabled.
        run_->setText(Utf8(datalogtexts::kReadDone));
        run_->setEnabled(true);
        header_->setEnabled(true);
        ShowOutcome(run->outcome);
      });
}

void TfmDataLog::HeaderClick() {
  if (worker_.Running()) return;
  const QDateTime now = QDateTime::currentDateTime();
  // The new name comes from the current time and is stored, so later runs append to this new file.
  const QString name = LogFileName(now);
  settings::MediumDataFileName.Write(name);
  ShowOutcome(engine_.WriteHeader(name.toStdString(), now, DecimalSeparator()));
}

void RegisterDataLogWindow(TWindowRegistry& registry) {
  registry.RegisterWindow(QStringLiteral("TfmDataLog"), [](QWidget* main) { return new TfmDataLog(main); });
  registry.RegisterCommand(CommandName(TCommand::AveragedData), [&registry](const TOpenRequest& r) {
    auto* window = registry.Find<TfmDataLog>(QStringLiteral("TfmDataLog"));
    // Opens only when the window is registered and the channel is not -1; the address has already
    // been asked before this runs.
    return window && r.channel != -1 && window->OpenForDevice(r.channel, r.address);
  }, TCommandOpening{.before = TBeforeOpen::AskAddress});
}

}  // namespace morvell
