/*
 * Runs the port loop test dialog. Prepare takes the channels, lists the free ports in both combo
 * boxes and restores the stored choices. ButtonRunClick stores the widget values and copies them
 * into a TPingRun, which TPortLoopTest runs on the worker thread. The loop reports through
 * TEvents, whose signals reach the window's slots over queued connections. StopTest stops and
 * waits for the worker, and done also releases the channels before closing.
 */
#include "tools/fmping.h"
#include "tools/speedrows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <chrono>

#include "channels/channelslots.h"
#include "channels/workingchannel.h"
#include "core/messageservice.h"
#include "core/settingkeys.h"
#include "core/utf8text.h"
#include "core/worker.h"
#include "io4710.h"
#include "tools/porttoolstexts.h"
#include "tools/resultimage.h"

namespace morvell {

// The run's reports, as the window's queued signals; a message waits in a box.
class TfmmPing::TEvents : public TPortLoopEvents {
 public:
  explicit TEvents(TfmmPing& window) : window_(window) {}
  // Emitted on the worker thread. The queued connections made in the constructor deliver it on the
  // window's thread.
  void Cleared() override { emit window_.ResultsCleared(); }
  void Led(const QString& text) override { emit window_.LedText(text); }
  void SpeedResult(int index, TLoopResult result, const QString& errorText) override {
    emit window_.SpeedResult(index, static_cast<int>(result), errorText);
  }
  void Say(const QString& text) override {
    // Not a signal: the worker waits in the message box until it is answered, which StopTest's
    // wait allows for.
    Messages().SystemBox(Utf8(porttools::kPingCaption), text, TBoxButtons::Ok, TBoxIcon::None);
  }

 private:
  TfmmPing& window_;
};

TfmmPing::TfmmPing(QWidget* parent)
    : QDialog(parent), events_(std::make_unique<TEvents>(*this)), loop_(std::make_unique<TPortLoopTest>(*events_)) {
  setObjectName(QStringLiteral("fmmPing"));
  setWindowTitle(Utf8(porttools::kPingCaption));
  setModal(false);
  auto* layout = new QHBoxLayout(this);

  auto* left = new QVBoxLayout;
  auto* portBox = new QGridLayout;
  portBox->addWidget(new QLabel(Utf8(porttools::kPort), this), 0, 0, 1, 2);
  portBox->addWidget(new QLabel(Utf8(porttools::kSource), this), 1, 0);
  source_ = new QComboBox(this);
  source_->setObjectName(QStringLiteral("SourceComboBox"));
  portBox->addWidget(source_, 1, 1);
  portBox->addWidget(new QLabel(Utf8(porttools::kDestination), this), 2, 0);
  destination_ = new QComboBox(this);
  destination_->setObjectName(QStringLiteral("DestinationComboBox"));
  portBox->addWidget(destination_, 2, 1);
  portBox->addWidget(new QLabel(Utf8(porttools::kCycles), this), 3, 0);
  cycles_ = new QSpinBox(this);
  cycles_->setObjectName(QStringLiteral("CycleValue"));
  cycles_->setToolTip(Utf8(porttools::kCyclesHint));
  // Cycles range from 0 to 99999. The packet length ranges from 1 to kLoopTestMaxLength.
  cycles_->setRange(0, 99999);
  portBox->addWidget(cycles_, 3, 1);
  portBox->addWidget(new QLabel(Utf8(porttools::kLength), this), 4, 0);
  length_ = new QSpinBox(this);
  length_->setObjectName(QStringLiteral("BufferLenEdit"));
  length_->setRange(1, kLoopTestMaxLength);
  portBox->addWidget(length_, 4, 1);
  left->addLayout(portBox);
  led_ = new QLabel(this);
  led_->setObjectName(QStringLiteral("PingLED"));
  led_->setMinimumWidth(100);
  led_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  led_->setStyleSheet(QStringLiteral("background: black; color: lime; font: bold 18pt monospace;"));
  left->addWidget(led_);
  run_ = new QPushButton(Utf8(porttools::kRun), this);
  run_->setObjectName(QStringLiteral("ButtonRun"));
  run_->setToolTip(Utf8(porttools::kRunHint));
  left->addWidget(run_);
  left->addStretch();
  layout->addLayout(left);

  auto* speeds = new QGridLayout;
  TSpeedRows rows;
  for (int i = 0; i < 12; ++i)
    AddSpeedRow(rows, speeds, i, static_cast<int>(kSpeeds[i]), QStringLiteral("CheckBox"), this);
  boxes_ = rows.boxes;
  images_ = rows.images;
  errors_ = rows.errors;
  layout->addLayout(speeds);
  resize(439, 319);

  connect(run_, &QPushButton::clicked, this, &TfmmPing::ButtonRunClick);
  // Queued because these signals are emitted from the worker.
  connect(this, &TfmmPing::LedText, led_, &QLabel::setText, Qt::QueuedConnection);
  connect(this, &TfmmPing::SpeedResult, this, &TfmmPing::ShowSpeedResult, Qt::QueuedConnection);
  connect(this, &TfmmPing::ResultsCleared, this, &TfmmPing::ClearResults, Qt::QueuedConnection);
  ClearResults();
}

// Stops the worker before the members it uses are destroyed.
TfmmPing::~TfmmPing() { StopTest(); }

bool TfmmPing::Prepare() {
  led_->clear();
  // A running test ends before its channels are closed.
  StopTest();
  CloseChannel(ChannelA);
  CloseChannel(ChannelB);
  portsTaken_ = true;
  int32_t ports[150] = {};
  const int32_t count = comGetFree(ports, 150);
  // With fewer than two free ports, the channels are given back at once and ShowPortLoopTest shows
  // nothing.
  if (count < 2) {
    Messages().ShowError(Utf8(porttools::kTooFewPorts));
    ReleaseChannels();
    return false;
  }
  source_->clear();
  destination_->clear();
  for (int32_t i = 0; i < count; ++i) {
    const QString name = QString::asprintf(porttools::kPortFormat, ports[i]);
    source_->addItem(name, ports[i]);
    destination_->addItem(name, ports[i]);
  }
  source_->setCurrentIndex(0);
  // The first two ports are the default pair.
  destination_->setCurrentIndex(1);
  const int sourceIdx = settings::SourcePortIdx.Read();
  const int destinationIdx = settings::DestinationPortIdx.Read();
  // Stored choices that name one port twice (both keys at their default of 0
  // on a new PC) would make the first run fail; the two first ports stay then.
  if (sourceIdx != destinationIdx) {
    // Each stored index is used only when it lies within the list. For example, with 3 ports,
    // stored 2 and 0 give source 2 and destination 0.
    if (sourceIdx >= 0 && sourceIdx < count) source_->setCurrentIndex(sourceIdx);
    if (destinationIdx >= 0 && destinationIdx < count) destination_->setCurrentIndex(destinationIdx);
  }
  for (int i = 0; i < 12; ++i) boxes_[i]->setChecked(settings::CheckBox(kSpeeds[i]).Read() != 0);
  cycles_->setValue(settings::CycleValue.Read());
  length_->setValue(settings::BufferLenValue.Read());
  ClearResults();
  return true;
}

bool TfmmPing::ShowPortLoopTest() {
  if (!Prepare()) return false;
  show();
  raise();
  return true;
}

void TfmmPing::ClearResults() {
  for (int i = 0; i < 12; ++i) {
    errors_[i]->clear();
    SetResultImage(images_[i], NotTested);
  }
}

void TfmmPing::ShowSpeedResult(int index, int result, const QString& errorText) {
  if (index < 0 || index >= 12) return;
  SetResultImage(images_[index], result);
  errors_[index]->setText(errorText);
}

void TfmmPing::ButtonRunClick() {
  // The button is off only during StopTest's wait. It is enabled while the new run works, so the
  // next click stops that run first.
  run_->setEnabled(false);
  StopTest();  // a previous run ends before its ports are opened again
  led_->clear();
  run_->setEnabled(true);

  // The choices are stored and copied here; the worker never reads a widget.
  TPingRun run;
  // Stored indices that Prepare restores next time.
  settings::SourcePortIdx.Write(source_->currentIndex());
  settings::DestinationPortIdx.Write(destination_->currentIndex());
  for (int i = 0; i < 12; ++i) {
    run.speedChecked[static_cast<size_t>(i)] = boxes_[i]->isChecked();
    settings::CheckBox(kSpeeds[i]).Write(boxes_[i]->isChecked() ? 1 : 0);
  }
  run.cycles = cycles_->value();
  run.length = length_->value();
  settings::CycleValue.Write(run.cycles);
  settings::BufferLenValue.Write(run.length);
  run.sourcePort = source_->currentData().toInt();
  run.destinationPort = destination_->currentData().toInt();
  if (source_->currentIndex() == destination_->currentIndex()) run.destinationPort = run.sourcePort;

  // Reset before each run, as StopTest does after its wait.
  loop_->Reset();
  // Set before Start so TestRunning is true at once. The worker clears it when the loop ends, and
  // a failed Start clears it here.
  running_.store(true);
  const bool started = worker_.Start([this, run](TWorkerContext&) {
    loop_->Run(run);
    running_.store(false);
    emit TestEnded();
  });
  if (!started) running_.store(false);
}

void TfmmPing::StopTest() {
  if (!worker_.Running()) return;
  loop_->Stop();
  // Both the loop and the worker are asked to stop before the wait.
  worker_.Stop();
  // The worker may be waiting for a message box on this thread: its calls
  // are served, the user's input is not. Its I/O is sliced, so this takes
  // under a second.
  worker_.Wait();
  loop_->Reset();
}

void TfmmPing::ReleaseChannels() {
  CloseChannel(ChannelA);
  CloseChannel(ChannelB);
  // Reopens the working channel after both test channels are closed. portsTaken_ is then cleared
  // so done does not release twice.
  ReopenWorkingChannel();
  portsTaken_ = false;
}

void TfmmPing::done(int result) {
  StopTest();
  // Channels are released only when Prepare took them.
  if (portsTaken_) ReleaseChannels();
  QDialog::done(result);
}

}  // namespace morvell
