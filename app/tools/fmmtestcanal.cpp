#include "tools/fmmtestcanal.h"
#include "tools/speedrows.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QThread>
#include <QVBoxLayout>

#include "core/channelhost.h"
#include "core/channelslots.h"
#include "core/channelstate.h"
#include "core/mainthread.h"
#include "core/mainwindowservice.h"
#include "core/messageservice.h"
#include "core/netservice.h"
#include "core/placement.h"
#include "core/settingkeys.h"
#include "core/utf8text.h"
#include "core/windowregistry.h"
#include "core/workingchannel.h"
#include "devices/speedtests.h"
#include "io4710.h"
#include "tools/porttoolstexts.h"
#include "tools/resultimage.h"

namespace morvell {

namespace {

// The main window's status bar, from any thread: the call is posted to the
// main thread and skipped when there is no main window (tests).
template <class F>
void OnStatusBar(F&& f) {
  PostToMainThread([f = std::forward<F>(f)] {
    if (TMainWindowService* main = MainWindowService()) f(*main);
  });
}

// The status bar's channel text for the test channel at `speed` (the channel
// is read here: it may be closed before the main thread draws the text).
void ShowTestChannel(int32_t channel, uint32_t speed) {
  const char* name = comGetPortName(channel);
  if (!name) return;
  const QString port = QString::fromUtf8(name);
  const int32_t mode = comGetCanalMode(channel);
  PostToMainThread([port, mode, speed] {
    if (TChannelHost* host = ChannelHost()) host->SetChannelText(OpenChannelText(mode, port, speed, IsNetServerRunning()), false);
  });
}

// The labels the worker fills, by control name.
const char* const kTextControls[] = {"PortNameLabel", "PortSpeed", "CurrentCycle", "CurrentPacket", "DevName", "AddressLabel"};
const char* const kTextCaptions[] = {porttools::kPort,  porttools::kSpeed,  porttools::kCycle,
                                     porttools::kPacket, porttools::kDevice, porttools::kAddress};

}  // namespace

TfmTestCanal::TfmTestCanal(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("fmTestCanal"));
  setWindowTitle(Utf8(porttools::kChannelTestCaption));
  auto* layout = new QHBoxLayout(this);
  auto* left = new QGridLayout;
  for (int i = 0; i < 6; ++i) {
    left->addWidget(new QLabel(Utf8(kTextCaptions[i]), this), i, 0);
    auto* value = new QLabel(this);
    value->setObjectName(QString::fromLatin1(kTextControls[i]));
    value->setMinimumWidth(120);
    left->addWidget(value, i, 1);
  }
  left->addWidget(new QLabel(Utf8(porttools::kCycles), this), 6, 0);
  cycles_ = new QSpinBox(this);
  cycles_->setObjectName(QStringLiteral("CycleValue"));
  cycles_->setToolTip(Utf8(porttools::kCyclesHint));
  cycles_->setRange(0, 99999);
  cycles_->setValue(1);
  left->addWidget(cycles_, 6, 1);
  left->addWidget(new QLabel(Utf8(porttools::kPackets), this), 7, 0);
  packets_ = new QSpinBox(this);
  packets_->setObjectName(QStringLiteral("PacketValue"));
  packets_->setToolTip(Utf8(porttools::kPacketsHint));
  packets_->setRange(0, 99999);
  packets_->setValue(20);
  left->addWidget(packets_, 7, 1);
  run_ = new QPushButton(Utf8(porttools::kRun), this);
  run_->setObjectName(QStringLiteral("ButtonRun"));
  run_->setToolTip(Utf8(porttools::kRunHint));
  left->addWidget(run_, 8, 0, 1, 2);
  layout->addLayout(left);

  auto* speeds = new QGridLayout;
  TSpeedRows rows;
  for (int i = 0; i < 8; ++i)
    AddSpeedRow(rows, speeds, i, static_cast<int>(kSpeeds[i]), QStringLiteral("CheckSpeed"), this);
  boxes_ = rows.boxes;
  images_ = rows.images;
  errorLabels_ = rows.errors;
  layout->addLayout(speeds);
  resize(618, 206);
  KeepPlaced(this, TPlacement::Standard);

  connect(run_, &QPushButton::clicked, this, &TfmTestCanal::ButtonRunClick);
  connect(this, &TfmTestCanal::ResultsCleared, this, &TfmTestCanal::ClearResults, Qt::QueuedConnection);
  connect(this, &TfmTestCanal::TextShown, this, &TfmTestCanal::ShowText, Qt::QueuedConnection);
  connect(this, &TfmTestCanal::SpeedResult, this, &TfmTestCanal::ShowSpeedResult, Qt::QueuedConnection);
  ClearResults();
}

TfmTestCanal::~TfmTestCanal() { worker_.Stop(800); }

void TfmTestCanal::Prepare() {
  for (int i = 0; i < 8; ++i) boxes_[i]->setChecked(settings::CheckSpeed(static_cast<int>(kSpeeds[i])).Read());
  findChild<QLabel*>(QStringLiteral("PortNameLabel"))->clear();
  testChannel_.store(-1);
  found_ = false;
  rememberedPort_ = comGetPortNumber(ChannelOf(0));
  CloseChannel(ChannelA);
  CloseChannel(ChannelB);
  portsTaken_ = true;
  ClearResults();
}

void TfmTestCanal::ShowChannelTest() {
  Prepare();
  exec();
}

void TfmTestCanal::ClearResults() {
  for (auto& e : errors_) e.store(0);
  for (const char* name : kTextControls) findChild<QLabel*>(QString::fromLatin1(name))->clear();
  for (int i = 0; i < 8; ++i) {
    errorLabels_[i]->clear();
    SetResultImage(images_[i], NotTested);
  }
  OnStatusBar([](TMainWindowService& main) {
    main.SetStatusText(TStatusPanel::Devices, QString());
  });
}

void TfmTestCanal::ShowText(const QString& control, const QString& text) {
  if (auto* label = findChild<QLabel*>(control)) label->setText(text);
}

void TfmTestCanal::ShowSpeedResult(int index, int result) {
  if (index >= 0 && index < 8) SetResultImage(images_[index], result);
}

void TfmTestCanal::ButtonRunClick() {
  TRun run;
  for (int i = 0; i < 8; ++i) {
    run.checked[static_cast<size_t>(i)] = boxes_[i]->isChecked();
    settings::CheckSpeed(static_cast<int>(kSpeeds[i])).Write(boxes_[i]->isChecked());
  }
  run.cycles = cycles_->value();
  run.packets = packets_->value();
  run_->setEnabled(false);
  run_params_ = run;
  if (worker_.Start([this](void*, kvcTClassThread::TStopFlag* stop) { return Work(stop); }, this)) {
    // The worker reports through queued calls; they are served until it
    // ends, and the input to this window alone (Esc stops the test).
    worker_.WaitFinished(this);
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
  }
  run_->setEnabled(true);
}

void TfmTestCanal::done(int result) {
  // The test channel is the worker's until it has ended.
  worker_.Stop(800);
  const int32_t channel = testChannel_.exchange(-1);
  if (channel != -1) comCloseDevice(channel);
  if (portsTaken_) {
    portsTaken_ = false;
    ReopenWorkingChannel();
  }
  QDialog::done(result);
}

// ---- the worker ----

int TfmTestCanal::Work(kvcTClassThread::TStopFlag* stop) {
  if (stop->load() != 0) return 0;
  emit ResultsCleared();
  Messages().ShowActivity(Utf8(porttools::kSearching));
  found_ = FindDevice(stop);
  Messages().HideActivity();
  Messages().ShowActivity(Utf8(porttools::kTesting));
  if (found_) RunCycles(stop);
  Messages().HideActivity();
  const int32_t channel = testChannel_.exchange(-1);
  if (channel != -1) comCloseDevice(channel);
  stop->store(1);
  return found_ ? 1 : 0;
}

bool TfmTestCanal::FindDevice(kvcTClassThread::TStopFlag* stop) {
  std::vector<int> ports;
  if (rememberedPort_ > 0) ports.push_back(rememberedPort_);
  int32_t free[32] = {};
  const int32_t count = comGetFree(free, 32);
  for (int32_t i = 0; i < count; ++i) ports.push_back(free[i]);
  for (int port : ports) {
    if (stop->load() != 0) return false;
    if (TryPort(port)) return true;
  }
  return false;
}

bool TfmTestCanal::TryPort(int port) {
  const int32_t channel = OpenLooseChannel(port, 9600, IO_CANAL_DIRECT, settings::ModeRTS.Read());
  if (channel == -1) return false;
  uint32_t speed = 0;
  TDeviceType identity{};
  uint16_t address = 0;
  if (!comCheckDeviceAllSpeed(channel, &speed) || speed == 0 || !comSetSpeed(channel, speed) ||
      kvGetType(channel, 0xFF, &identity) == IO_MODEL_NONE || kvGetAddress(channel, 0xFF, &address) != 1) {
    comCloseDevice(channel);
    return false;
  }
  testChannel_.store(channel);
  address_ = address;
  startSpeed_ = speed;
  Show("PortNameLabel", QString::fromUtf8(comGetPortName(channel)));
  Show("AddressLabel", QString::number(address));
  OnStatusBar([model = identity.sensor.model](TMainWindowService& main) { main.ShowModuleType(model); });
  const uint16_t model = identity.sensor.model;
  if (model == 0x4710)
    Show("DevName", QString::asprintf(porttools::kTransducerName, model, identity.sensor.variant,
                                      identity.sensor.inputType, identity.sensor.supplyKind));
  else
    Show("DevName", QString::asprintf(porttools::kModuleName, model, identity.bytes[2], identity.bytes[3]));
  return true;
}

void TfmTestCanal::RunCycles(kvcTClassThread::TStopFlag* stop) {
  const int32_t channel = testChannel_.load();
  const TRun run = run_params_;
  for (int cycle = 1; cycle <= run.cycles; ++cycle) {
    if (stop->load() != 0) break;
    Show("CurrentCycle", QString::number(cycle));
    for (int i = 0; i < 8 && stop->load() == 0; ++i) {
      if (!run.checked[static_cast<size_t>(i)]) continue;
      const uint32_t speed = kSpeeds[i];
      Show("PortSpeed", QString::number(speed));
      ShowTestChannel(channel, speed);
      for (int packet = 1; packet <= run.packets; ++packet) {
        if (stop->load() != 0) break;
        const bool ok = TestSpeedSwitch(channel, address_, speed);
        OnStatusBar([address = address_, ok](TMainWindowService& main) { main.ShowReadStatus(address, ok); });
        Show("CurrentPacket", QString::number(packet));
        if (!ok) {
          emit SpeedResult(i, Failed);
          const int count = ++errors_[static_cast<size_t>(i)];
          emit TextShown(QStringLiteral("Err%1").arg(speed), QString::number(count));
        }
      }
      emit SpeedResult(i, errors_[static_cast<size_t>(i)].load() != 0 ? Failed : Passed);
    }
    OnStatusBar([](TMainWindowService& main) { main.ClearReadStatus(); });
  }
  // The device goes back to the speed it was found at.
  ipcSetSpeed(channel, address_, startSpeed_, 0);
  QThread::msleep(20);
  comSetSpeed(channel, startSpeed_);
}

}  // namespace morvell
