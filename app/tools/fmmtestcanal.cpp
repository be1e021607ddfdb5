/*
 * Runs the channel test dialog. Prepare remembers channel A's port and then closes both working
 * channels. ButtonRunClick copies the widget choices and starts a worker, where TChannelTestEngine
 * first finds a device on the remembered and free ports and then runs the cycles. The engine
 * reports through TEvents on the worker thread, and each report's values are copied into a lambda
 * posted through the worker context to the window. testChannel_ is shared by both threads: Found
 * sets it, and the end of the run swaps it to -1. done holds a close back while the worker runs,
 * and it reopens the working channel only when Prepare took the ports.
 */
#include "tools/fmmtestcanal.h"
#include "tools/speedrows.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <utility>

#include "channels/channelhost.h"
#include "channels/channelslots.h"
#include "channels/channelstate.h"
#include "channels/netservice.h"
#include "channels/workingchannel.h"
#include "core/mainwindowservice.h"
#include "core/settingkeys.h"
#include "core/utf8text.h"
#include "core/windowregistry.h"
#include "io4710.h"
#include "tools/porttoolstexts.h"
#include "tools/resultimage.h"
#include "ui/placement.h"

namespace morvell {

namespace {

// The main window's status bar; skipped when there is no main window (tests).
template <class F>
void OnStatusBar(F&& f) {
  if (TMainWindowService* main = MainWindowService()) f(*main);
}

// The labels the worker fills, by control name.
const char* const kTextControls[] = {"PortNameLabel", "PortSpeed", "CurrentCycle", "CurrentPacket", "DevName", "AddressLabel"};
// The captions pair with kTextControls by index. The constructor's six-row loop needs both arrays
// to hold six entries.
const char* const kTextCaptions[] = {porttools::kPort,  porttools::kSpeed,  porttools::kCycle,
                                     porttools::kPacket, porttools::kDevice, porttools::kAddress};

}  // namespace

// The engine's reports, from the worker: copies posted to the window.
class TfmTestCanal::TEvents : public TChannelTestEvents {
 public:
  TEvents(TfmTestCanal* window, TWorkerContext& context) : window_(window), context_(context) {}

  // The channel is stored before anything is posted, so SpeedStarted, which comes later on the
  // worker, reads this device's channel.
  void Found(const TChannelTestDevice& device) override {
    window_->testChannel_.store(device.channel);
    Post([device](TfmTestCanal& w) { w.ShowFound(device); });
  }
  void CycleStarted(int cycle) override {
    Post([cycle](TfmTestCanal& w) { w.ShowText("CurrentCycle", QString::number(cycle)); });
  }
  void SpeedStarted(int, uint32_t speed) override {
    // The channel is read here: it may be closed before the main thread draws the text.
    const int32_t channel = window_->testChannel_.load();
    // A null name leaves the port empty, and then the channel host text is not set.
    const char* name = comGetPortName(channel);
    const QString port = name ? QString::fromUtf8(name) : QString();
    const int32_t mode = comGetCanalMode(channel);
    Post([speed, port, mode](TfmTestCanal& w) {
      w.ShowText("PortSpeed", QString::number(speed));
      TChannelHost* host = ChannelHost();
      if (host && !port.isEmpty()) host->SetChannelText(OpenChannelText(mode, port, speed, IsNetServerRunning()), false);
    });
  }
  void Packet(int index, int packet, bool ok, int errors) override {
    // address_ is copied when the report is posted. The worker sets it once, before Found.
    Post([index, packet, ok, errors, address = address_](TfmTestCanal& w) {
      OnStatusBar([address, ok](TMainWindowService& main) { main.ShowReadStatus(address, ok); });
      w.ShowText("CurrentPacket", QString::number(packet));
      // A good packet only updates the status bar and the packet counter. A bad one stores the
      // error count for this speed index and shows Failed at once, before SpeedEnded.
      if (ok) return;
      w.errors_[static_cast<size_t>(index)] = errors;
      w.ShowSpeedResult(index, Failed);
      w.errorLabels_[index]->setText(QString::number(errors));
    });
  }
  // The speed's final image is what the engine reports here, so it replaces any Failed that Packet
  // set earlier.
  void SpeedEnded(int index, bool failed) override {
    Post([index, failed](TfmTestCanal& w) { w.ShowSpeedResult(index, failed ? Failed : Passed); });
  }
  void CycleEnded() override {
    Post([](TfmTestCanal&) { OnStatusBar([](TMainWindowService& main) { main.ClearReadStatus(); }); });
  }

  // Public so the worker lambda can set it from the found device before the first report.
  int address_ = 0;

 private:
  template <class F>
  void Post(F f) {
    // The posted lambda calls f on the window pointer that was captured when TEvents was made.
    context_.Post([w = window_, f = std::move(f)] { f(*w); });
  }

  TfmTestCanal* window_;
  TWorkerContext& context_;
};

TfmTestCanal::TfmTestCanal(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("fmTestCanal"));
  setWindowTitle(Utf8(porttools::kChannelTestCaption));
  auto* layout = new QHBoxLayout(this);
  auto* left = new QGridLayout;
  // Six rows, each a caption plus a value label. The value labels are later reached only by object
  // name through findChild.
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
  // Cycles and packets both range from 0 to 99999, and they start at 1 cycle and 20 packets.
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
  // AddSpeedRow adds a checkbox, a result image and an error label for each speed. The three
  // vectors are indexed like kSpeeds and errors_.
  for (int i = 0; i < 8; ++i)
    AddSpeedRow(rows, speeds, i, static_cast<int>(kSpeeds[i]), QStringLiteral("CheckSpeed"), this);
  boxes_ = rows.boxes;
  images_ = rows.images;
  errorLabels_ = rows.errors;
  layout->addLayout(speeds);
  resize(618, 206);
  KeepPlaced(this, TPlacement::Standard);

  connect(run_, &QPushButton::clicked, this, &TfmTestCanal::ButtonRunClick);
  // Called last because it needs the value labels and the speed rows built above.
  ClearResults();
}

TfmTestCanal::~TfmTestCanal() {
  // pendingClose_ is cleared first, so a Finish reached after this point does not call done during
  // destruction.
  pendingClose_.reset();
  worker_.StopAndJoin();
}

void TfmTestCanal::Prepare() {
  // Each speed's checkbox is restored from the setting that ButtonRunClick writes.
  for (int i = 0; i < 8; ++i) boxes_[i]->setChecked(settings::CheckSpeed(static_cast<int>(kSpeeds[i])).Read());
  testChannel_.store(-1);
  // Read before the close below. The next run tries this port before the free ones.
  rememberedPort_ = comGetPortNumber(ChannelOf(ChannelA));
  CloseChannel(ChannelA);
  CloseChannel(ChannelB);
  // Tells done to reopen the working channel when the window closes.
  portsTaken_ = true;
  ClearResults();
}

void TfmTestCanal::ShowChannelTest() {
  Prepare();
  exec();
}

void TfmTestCanal::ClearResults() {
  errors_ = {};
  // The six labels are made in the constructor, so findChild is not checked here.
  for (const char* name : kTextControls) findChild<QLabel*>(QString::fromLatin1(name))->clear();
  for (int i = 0; i < 8; ++i) {
    errorLabels_[i]->clear();
    SetResultImage(images_[i], NotTested);
  }
  OnStatusBar([](TMainWindowService& main) { main.SetStatusText(TStatusPanel::Devices, QString()); });
}

void TfmTestCanal::ShowText(const char* control, const QString& text) {
  if (auto* label = findChild<QLabel*>(QString::fromLatin1(control))) label->setText(text);
}

void TfmTestCanal::ShowSpeedResult(int index, int result) {
  // An index outside 0..7 is ignored.
  if (index >= 0 && index < 8) SetResultImage(images_[index], result);
}

void TfmTestCanal::ShowFound(const TChannelTestDevice& device) {
  ShowText("PortNameLabel", device.portName);
  ShowText("AddressLabel", QString::number(device.address));
  ShowText("DevName", device.name);
  OnStatusBar([model = device.identity.sensor.model](TMainWindowService& main) { main.ShowModuleType(model); });
}

void TfmTestCanal::ButtonRunClick() {
  // A click during a run does nothing.
  if (worker_.Running()) return;
  TChannelTestRun run;
  for (int i = 0; i < 8; ++i) {
    run.checked[static_cast<size_t>(i)] = boxes_[i]->isChecked();
    settings::CheckSpeed(static_cast<int>(kSpeeds[i])).Write(boxes_[i]->isChecked());
  }
  run.cycles = cycles_->value();
  run.packets = packets_->value();
  std::vector<int> ports;
  // The port list is the remembered port first, only when it is above 0, and then up to 32 free
  // ports. For example, remembered 3 and free {1, 4} give {3, 1, 4}.
  if (rememberedPort_ > 0) ports.push_back(rememberedPort_);
  int32_t free[32] = {};
  const int32_t count = comGetFree(free, 32);
  for (int32_t i = 0; i < count; ++i) ports.push_back(free[i]);
  // Read here on the window's thread and copied into the worker lambda, like run and ports.
  const int32_t rtsMode = settings::ModeRTS.Read();
  ClearResults();
  // The button stays off until Finish. If Start refuses, it is turned back on below.
  run_->setEnabled(false);
  const bool started = worker_.Start(
      [this, run, ports, rtsMode](TWorkerContext& worker) {
        const TEngineContext context = WorkerEngineContext(worker);
        const TChannelTestEngine engine{};
        context.Show(Utf8(porttools::kSearching));
        const auto device = engine.FindDevice(ports, rtsMode, context);
        context.Hide();
        if (!device) return;
        // Lives on the worker's stack for the rest of the lambda, and its Post calls go through
        // this worker's context.
        TEvents events(this, worker);
        events.address_ = device->address;
        // Called directly so the window gets the device and testChannel_ is set before the cycles
        // start.
        events.Found(*device);
        context.Show(Utf8(porttools::kTesting));
        engine.RunCycles(*device, run, events, context);
        context.Hide();
        // The test channel is the worker's until here.
        if (testChannel_.exchange(-1) != -1) CloseLooseChannel(device->channel);
      },
      [this] { Finish(); });
  if (!started) run_->setEnabled(true);
}

void TfmTestCanal::Finish() {
  run_->setEnabled(true);
  // std::exchange empties pendingClose_ before done runs, so the deferred close is carried out
  // only once.
  if (pendingClose_) done(*std::exchange(pendingClose_, std::nullopt));
}

void TfmTestCanal::done(int result) {
  // A close asked for during a test waits for its end: the device goes back
  // to its speed first.
  if (worker_.Running()) {
    // The result is kept, and Finish passes it to done once the worker has ended.
    pendingClose_ = result;
    worker_.Stop();
    return;
  }
  if (portsTaken_) {
    // Cleared before reopening, so a later done does not reopen the channel a second time.
    portsTaken_ = false;
    ReopenWorkingChannel();
  }
  QDialog::done(result);
}

}  // namespace morvell
