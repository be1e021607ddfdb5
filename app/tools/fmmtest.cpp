/*
 * Builds the bench test dialog and runs its four tests one at a time on a single worker. Every
 * start button goes through Start, which refuses while the worker runs or before a channel is set.
 * Start records which loop runs, disables all starts and enables them again in the completion
 * callback. The channel and command 18 loops post running counts from the worker to their labels.
 * The internal data and calibrator tests hand their results back through a shared outcome. Closing
 * stops the worker and waits for it.
 */
#include "tools/fmmtest.h"

#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <memory>

#include "core/messages.h"
#include "core/messageservice.h"
#include "core/utf8text.h"
#include "tools/utilitytexts.h"
#include "ui/placement.h"

namespace morvell {
namespace {

// With auto-default off, Enter in the dialog does not press whichever start button has focus.
QPushButton* Button(const char* name, const char* caption, QWidget* parent) {
  auto* button = new QPushButton(Utf8(caption), parent);
  button->setObjectName(QLatin1String(name));
  button->setAutoDefault(false);
  return button;
}

QLabel* Value(const char* name, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(QLatin1String(name));
  label->setMinimumWidth(120);
  return label;
}

}  // namespace

TfmTest::TfmTest(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("fmTest"));
  setWindowTitle(Utf8(utilitytexts::kTestCaption));
  auto* layout = new QVBoxLayout(this);

  auto* canal = new QGroupBox(this);
  auto* canalLayout = new QGridLayout(canal);
  auto* runCanal = Button("RunCanalTest", utilitytexts::kStart, canal);
  auto* stopCanal = Button("ExitButton", utilitytexts::kStop, canal);
  canalPass_ = Value("CanalPassLabel", canal);
  canalErrors_ = Value("CanalErrorLabel", canal);
  canalLayout->addWidget(runCanal, 0, 0);
  canalLayout->addWidget(stopCanal, 0, 1);
  canalLayout->addWidget(canalPass_, 0, 2);
  canalLayout->addWidget(canalErrors_, 0, 3);
  layout->addWidget(canal);

  auto* inside = new QGroupBox(this);
  auto* insideLayout = new QGridLayout(inside);
  // There are seven radio buttons, one per entry of kInsideDataKinds, each labelled with its
  // 1-based number and the value in two uppercase hex digits; TestXClick maps checked index i back
  // to kInsideDataKinds[i].
  for (int i = 0; i < 7; ++i) {
    auto* kind = new QRadioButton(QString::asprintf("%d-0x%.2X", i + 1, kInsideDataKinds[i]), inside);
    kind->setObjectName(QStringLiteral("C%1").arg(i + 1));
    insideLayout->addWidget(kind, 0, i);
    kinds_.push_back(kind);
  }
  // The first kind is checked from the start, matching the kind TestXClick falls back to.
  kinds_[0]->setChecked(true);
  auto* testX = Button("TestX", utilitytexts::kStart, inside);
  insideReads_ = Value("InsideReadLabel", inside);
  insideErrors_ = Value("InsideErrorLabel", inside);
  insideLayout->addWidget(testX, 1, 0, 1, 2);
  insideLayout->addWidget(insideReads_, 1, 2, 1, 2);
  insideLayout->addWidget(insideErrors_, 1, 4, 1, 3);
  layout->addWidget(inside);

  auto* loop = new QGroupBox(this);
  auto* loopLayout = new QGridLayout(loop);
  auto* runLoop = Button("RxSpeedButton2", utilitytexts::kStart, loop);
  auto* stopLoop = Button("RxSpeedButton3", utilitytexts::kStop, loop);
  cycles_ = Value("CycleLabel", loop);
  cycleErrors_ = Value("CycleErrorLabel", loop);
  loopLayout->addWidget(runLoop, 0, 0);
  loopLayout->addWidget(stopLoop, 0, 1);
  loopLayout->addWidget(cycles_, 0, 2);
  loopLayout->addWidget(cycleErrors_, 0, 3);
  layout->addWidget(loop);

  auto* calibrator = Button("RxSpeedButton1", utilitytexts::kStart, this);
  layout->addWidget(calibrator);
  // starts_ holds every start button so SetBusy can disable them together; the stop buttons are
  // not in it, so they stay enabled and a running loop can still be ended.
  starts_ = {runCanal, testX, runLoop, calibrator};
  KeepPlaced(this, TPlacement::Standard);

  connect(runCanal, &QPushButton::clicked, this, &TfmTest::RunCanalTestClick);
  connect(stopCanal, &QPushButton::clicked, this, [this] { Stop(TLoop::Channel); });
  connect(testX, &QPushButton::clicked, this, &TfmTest::TestXClick);
  connect(runLoop, &QPushButton::clicked, this, &TfmTest::Command18Click);
  connect(stopLoop, &QPushButton::clicked, this, [this] { Stop(TLoop::Command18); });
  connect(calibrator, &QPushButton::clicked, this, &TfmTest::CalibratorClick);
}

// The destructor only asks the worker to stop; waiting for it happens in done.
TfmTest::~TfmTest() { worker_.Stop(); }

void TfmTest::Show(QLabel* label, int value) { label->setText(QString::number(value)); }

QString TfmTest::DataFilePath() { return QDir::current().filePath(Utf8(utilitytexts::kDataFile)); }

void TfmTest::Prepare(int32_t channel) {
  channel_ = channel;
  // The labels are cleared each time so a reopened window shows no counts from an earlier run.
  for (QLabel* label : {canalPass_, canalErrors_, insideReads_, insideErrors_, cycles_, cycleErrors_}) label->clear();
  SetBusy(false);
}

void TfmTest::Open(int32_t channel) {
  Prepare(channel);
  exec();
}

void TfmTest::SetBusy(bool busy) {
  for (QPushButton* b : starts_) b->setEnabled(!busy);
}

bool TfmTest::Start(TLoop loop, const char* activity, TWorker::TJob job, std::function<void()> after) {
  // A channel_ of -1 means Prepare has set no channel. In that case, or while any test runs,
  // nothing starts and false is returned.
  if (worker_.Running() || channel_ == -1) return false;
  running_ = loop;
  SetBusy(true);
  worker_.SetActivity(activity ? Utf8(activity) : QString());
  // The completion callback clears running_ and enables the starts again before it calls after, so
  // after sees the window idle.
  const bool started = worker_.Start(std::move(job), [this, after] {
    running_ = TLoop::None;
    SetBusy(false);
    if (after) after();
  });
  // When the worker does not start, the busy state set above is undone here and no completion
  // callback follows.
  if (!started) {
    running_ = TLoop::None;
    SetBusy(false);
  }
  return started;
}

void TfmTest::Stop(TLoop loop) {
  // Running() gives None once the worker has stopped, so a stop button only ends its own loop: the
  // channel test's Stop does nothing while the command 18 loop runs.
  if (Running() == loop) worker_.Stop();
}

void TfmTest::RunCanalTestClick() {
  canalPass_->clear();
  canalErrors_->clear();
  const int32_t channel = channel_;
  Start(TLoop::Channel, nullptr, [this, channel](TWorkerContext& context) {
    // The counts callback runs on the worker thread; Post carries a copy of the counts to the
    // window.
    RunChannelTest(channel, context, [this, &context](const TLoopCounts& counts) {
      context.Post([this, counts] {
        // With a negative address the pass label keeps its text; the error count is shown on every
        // post.
        if (counts.address >= 0)
          canalPass_->setText(QString::number(counts.passes) + Utf8(utilitytexts::kAddressMark) +
                              HexText(counts.address, 2));
        Show(canalErrors_, counts.failures);
      });
    });
  });
}

void TfmTest::TestXClick() {
  uint8_t kind = kInsideDataKinds[0];
  // The last checked radio decides, and kinds_ shares its indexes with kInsideDataKinds.
  for (int i = 0; i < kinds_.size(); ++i)
    if (kinds_[i]->isChecked()) kind = kInsideDataKinds[i];
  insideReads_->clear();
  insideErrors_->clear();
  const int32_t channel = channel_;
  // The path is built on the dialog's thread from the current folder at the time of the click.
  const QString path = DataFilePath();
  auto outcome = std::make_shared<TInsideDataOutcome>();
  Start(
      TLoop::InsideData, utilitytexts::kScanning,
      [outcome, channel, kind, path](TWorkerContext& context) {
        *outcome = RunInsideDataTest(channel, kind, path, context, [&context](const QString& text) {
          // Progress text reaches the activity display through Post, and HideActivity in the
          // completion callback removes it.
          context.Post([text] { Messages().ShowActivity(text); });
        });
      },
      [this, outcome] {
        // The read and error counts are always shown; an error box appears only when the outcome
        // carries a message.
        Messages().HideActivity();
        Show(insideReads_, outcome->reads);
        Show(insideErrors_, outcome->errors);
        if (!outcome->message.isEmpty()) Messages().ShowError(outcome->message);
      });
}

void TfmTest::Command18Click() {
  cycles_->clear();
  cycleErrors_->clear();
  const int32_t channel = channel_;
  Start(TLoop::Command18, nullptr, [this, channel](TWorkerContext& context) {
    RunCommand18Loop(channel, context, [this, &context](const TLoopCounts& counts) {
      context.Post([this, counts] {
        Show(cycles_, counts.passes);
        Show(cycleErrors_, counts.failures);
      });
    });
  });
}

void TfmTest::CalibratorClick() {
  const int32_t channel = channel_;
  // The flag is shared so the completion callback can read what the job wrote on the worker.
  auto selected = std::make_shared<bool>(false);
  Start(
      TLoop::Calibrator, nullptr, [selected, channel](TWorkerContext&) { *selected = SelectBenchCalibrator(channel); },
      [selected] {
        if (!*selected) MsgNoAnswer(1);
      });
}

void TfmTest::done(int result) {
  // The loops end before the window closes.
  if (worker_.Running()) {
    // Stop only asks the loop to end, and Wait then holds the close until the worker has finished.
    worker_.Stop();
    worker_.Wait(this);
  }
  QDialog::done(result);
}

}  // namespace morvell
