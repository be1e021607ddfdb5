/*
 * Runs the device search dialog and the functions that open or pair found devices, on the GUI
 * thread. A press of Find builds a TSearchOptions from the check boxes and settings, frees
 * channels A and B, and runs a TDeviceSearch on a worker while the window keeps handling its
 * events. TPostedEvents queues the pass's reports back to the window, which fills the table and
 * the rows_ vector together. A double-clicked row reopens channel A on that device's port or
 * server and closes the dialog. OpenFoundDevice and FindTwoDevices use the same search code
 * without the window, waiting on a worker through CallWaiting.
 */
#include "devices/fmmfinddevice.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "channels/channelslots.h"
#include "channels/channelstate.h"
#include "channels/netservice.h"
#include "channels/workingchannel.h"
#include "core/commandtable.h"
#include "core/displayformat.h"
#include "core/mainwindowservice.h"
#include "core/messages.h"
#include "core/messageservice.h"
#include "core/settingkeys.h"
#include "core/utf8text.h"
#include "core/waitingcall.h"
#include "core/windowregistry.h"
#include "core/worker.h"
#include "devices/devicecatalogue.h"
#include "devices/devicenames.h"
#include "devices/findtexts.h"
#include "live/livedata.h"
#include "ui/placement.h"

namespace morvell {
namespace {

// OpenRow passes these when it connects channel A to the server a network row answered through.
constexpr int32_t kNetworkPort = 255;
constexpr uint32_t kNetworkRowSpeed = 2400;
// Pixel widths of the table's five columns; the constructor also takes the table's column count
// from this array's size.
constexpr int kColumnWidths[] = {106, 40, 50, 138, 280};
// After each added row the channel column is resized to fit its text.
constexpr int kChannelColumn = 3;

// Models that go into the main window's device list; every other model opens a window of its own.
bool IsTransducer(int code) { return code == IO_MODEL_4710 || code == IO_MODEL_0517; }

// The channel A the network server serves is left to it.
bool ServerHoldsChannelA() { return IsNetServerRunning() && ChannelOf(ChannelA) != IO4710_NO_CHANNEL; }

// Can be null, so every caller checks the pointer before using it.
TMainWindowService* MainWindow() { return MainWindowService(); }

// A pass's options: the kinds of channel, the first and last address and
// the rest from the settings; `priorityPort` scanned first.
TSearchOptions SearchOptions(int mask, bool stopOnFirst, bool everySpeed, int32_t priorityPort) {
  // The address range comes from the settings, not from the edits. AddressChanged writes each edit
  // to its setting as it is typed, so a pass sees the current edit values.
  TSearchOptions o;
  o.mask = mask;
  o.firstAddress = settings::MinFindAddress.Read();
  o.lastAddress = settings::MaxFindAddress.Read();
  o.stopOnFirst = stopOnFirst;
  o.everySpeed = everySpeed;
  o.priorityPort = priorityPort;
  o.rtsMode = settings::ModeRTS.Read();
  o.timeoutConstant = settings::TimeOutConstant.Read();
  o.serverRunning = IsNetServerRunning();
  // Servers are listed only when the network bit (2) is set; a serial-only pass leaves the list
  // empty.
  if (o.mask & 2) ListNetworkServers([&o](const QString& name, const QString&) { o.servers.push_back(name); });
  return o;
}

// Opens a found device on `channel`: a transducer into the device list with
// reading started, a module's window.
void OpenDevice(int32_t channel, int address, const TDeviceType& identity, bool clearList, bool withRK3743) {
  // The model code picks the path: transducers go to the main window, and other models go through
  // the command table.
  const int code = identity.sensor.model;
  if (IsTransducer(code)) {
    if (TMainWindowService* main = MainWindow()) main->ReadFoundDevice(channel, address, identity.sensor, clearList);
    return;
  }
  // Models with no command are ignored. RK3743 opens only when withRK3743 is true: OpenRow passes
  // true and OpenFoundDevice passes false.
  const auto command = FoundDeviceCommand(code);
  if (!command || (*command == TCommand::RK3743 && !withRK3743)) return;
  TOpenRequest request;
  request.channel = channel;
  request.address = address;
  Windows().Open(CommandName(*command), request);
}

// Uppercase hex with no prefix, as the edits expect; for example, 254 gives "FE".
QString AddressEditText(int value) { return QString::number(value, 16).toUpper(); }

}  // namespace

// ---- the worker's reports ----

namespace {

// The pass's reports, posted to the window (calls to a window that is gone are dropped).
class TPostedEvents : public TSearchEvents {
 public:
  // Each report except Activity is wrapped in a lambda and queued to the window, so it runs on the
  // window's thread after the worker posts it. The callbacks are copied into each lambda.
  TPostedEvents(TfmFindDevice* window, std::function<void(const TFoundDevice&)> row,
                std::function<void(int)> channels, std::function<void(int)> count)
      : window_(window), row_(std::move(row)), channels_(std::move(channels)), count_(std::move(count)) {}

  void ChannelCount(int count) override { Post([f = channels_, count] { f(count); }); }
  void Found(const TFoundDevice& row) override { Post([f = row_, row] { f(row); }); }
  void FoundCount(int count) override { Post([f = count_, count] { f(count); }); }
  void ChannelText(const QString& text) override {
    Post([text] {
      if (TMainWindowService* main = MainWindow()) main->SetChannelText(text, false);
    });
  }
  void AddressAsked(int address, bool answered) override {
    Post([address, answered] {
      if (TMainWindowService* main = MainWindow()) main->ShowSearchStatus(address, answered);
    });
  }
  void ScanEnded() override {
    Post([] {
      if (TMainWindowService* main = MainWindow()) main->ClearReadStatus();
    });
  }
  void Activity(const QString& text) override {
    if (text.isEmpty())
      Messages().HideActivity();
    else
      Messages().ShowActivity(text);
  }
  void Error(const QString& text) override {
    Post([text] { Messages().ShowError(text); });
  }

 private:
  // With Qt::QueuedConnection the call is queued on window_'s thread and runs when that thread
  // processes its events.
  template <class F>
  void Post(F&& f) {
    QMetaObject::invokeMethod(window_, std::forward<F>(f), Qt::QueuedConnection);
  }
  TfmFindDevice* window_;
  std::function<void(const TFoundDevice&)> row_;
  std::function<void(int)> channels_;
  std::function<void(int)> count_;
};

}  // namespace

// ---- the window ----

TfmFindDevice::TfmFindDevice(QWidget* parent) : QDialog(parent), worker_(std::make_unique<TWorker>()) {
  setObjectName(QStringLiteral("fmFindDevice"));
  setWindowTitle(Utf8(findtexts::kCaption));
  // CustomizeWindowHint with only the title hint leaves the frame with no close, minimise or
  // maximise buttons; Exit and Esc are the ways out.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(620, 202);
  QFont small = font();
  small.setPointSize(8);
  setFont(small);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(3, 3, 3, 3);
  layout->setSpacing(3);
  auto* top = new QHBoxLayout;
  top->setSpacing(4);
  layout->addLayout(top);

  auto* range = new QGroupBox(Utf8(findtexts::kAddressGroup), this);
  range->setFixedWidth(214);
  auto* rangeLayout = new QHBoxLayout(range);
  rangeLayout->setContentsMargins(6, 2, 6, 2);
  const auto addressEdit = [&](const char* caption, const char* name) {
    rangeLayout->addWidget(new QLabel(Utf8(caption), range));
    auto* edit = new QLineEdit(range);
    edit->setObjectName(QLatin1String(name));
    edit->setFixedWidth(56);
    rangeLayout->addWidget(edit);
    return edit;
  };
  minAddress_ = addressEdit(findtexts::kMin, "MinFindAddress");
  maxAddress_ = addressEdit(findtexts::kMax, "MaxFindAddress");
  top->addWidget(range);

  auto* findColumn = new QVBoxLayout;
  findButton_ = new QPushButton(Utf8(findtexts::kFind), this);
  findButton_->setObjectName(QStringLiteral("FindButton"));
  findButton_->setToolTip(Utf8(findtexts::kFindHint));
  findButton_->setDefault(false);
  findButton_->setAutoDefault(false);
  findColumn->addWidget(findButton_);
  auto* cycles = new QHBoxLayout;
  cycles->addWidget(new QLabel(Utf8(findtexts::kCycles), this));
  cycleCount_ = new QSpinBox(this);
  cycleCount_->setObjectName(QStringLiteral("CycleCount"));
  cycleCount_->setLocale(QLocale::c());
  cycleCount_->setGroupSeparatorShown(true);
  // The spin box sets how many extra passes run after a pass that found nothing (see
  // FindButtonClick).
  cycleCount_->setRange(0, 999999);
  cycleCount_->setFixedWidth(64);
  cycleCount_->setValue(0);
  cycles->addWidget(cycleCount_);
  findColumn->addLayout(cycles);
  top->addLayout(findColumn);

  auto* options = new QVBoxLayout;
  firstFind_ = new QCheckBox(Utf8(findtexts::kStopFirst), this);
  firstFind_->setObjectName(QStringLiteral("FirstFindCheckBox"));
  firstFind_->setToolTip(Utf8(findtexts::kStopFirstHint));
  firstFind_->setChecked(true);
  longFind_ = new QCheckBox(Utf8(findtexts::kLongFind), this);
  longFind_->setObjectName(QStringLiteral("LongFindCheckBox"));
  longFind_->setToolTip(Utf8(findtexts::kLongFindHint));
  longFind_->setChecked(false);
  options->addWidget(firstFind_);
  options->addWidget(longFind_);
  top->addLayout(options);

  auto* kinds = new QGroupBox(Utf8(findtexts::kChannelsGroup), this);
  auto* kindsLayout = new QVBoxLayout(kinds);
  kindsLayout->setContentsMargins(4, 0, 4, 0);
  kindsLayout->setSpacing(0);
  selectCom_ = new QCheckBox(Utf8(findtexts::kRs232), kinds);
  selectCom_->setObjectName(QStringLiteral("SelectCanalCOM"));
  selectNet_ = new QCheckBox(Utf8(findtexts::kNetwork), kinds);
  selectNet_->setObjectName(QStringLiteral("SelectCanalNET"));
  kindsLayout->addWidget(selectCom_);
  kindsLayout->addWidget(selectNet_);
  top->addWidget(kinds);

  auto* counters = new QGridLayout;
  counters->setVerticalSpacing(2);
  counters->addWidget(new QLabel(Utf8(findtexts::kChannelCount), this), 0, 0);
  channelCount_ = new QLabel(this);
  channelCount_->setObjectName(QStringLiteral("CountFindCanalLabel"));
  channelCount_->setMinimumWidth(24);
  counters->addWidget(channelCount_, 0, 1);
  counters->addWidget(new QLabel(Utf8(findtexts::kDeviceCount), this), 1, 0);
  deviceCount_ = new QLabel(this);
  deviceCount_->setObjectName(QStringLiteral("CountFindDeviceLabel"));
  deviceCount_->setMinimumWidth(24);
  counters->addWidget(deviceCount_, 1, 1);
  exitButton_ = new QPushButton(Utf8(findtexts::kExit), this);
  exitButton_->setObjectName(QStringLiteral("ButtonExit"));
  exitButton_->setAutoDefault(false);
  counters->addWidget(exitButton_, 2, 0, 1, 2);
  top->addLayout(counters);

  // Table rows and rows_ are filled together by AddRow, so a table row index also indexes rows_.
  boxData_ = new QTableWidget(0, static_cast<int>(std::size(kColumnWidths)), this);
  boxData_->setObjectName(QStringLiteral("BoxData"));
  boxData_->setHorizontalHeaderLabels({Utf8(findtexts::kColumnDevice), Utf8(findtexts::kColumnSerial),
                                       Utf8(findtexts::kColumnAddress), Utf8(findtexts::kColumnChannel),
                                       Utf8(findtexts::kColumnComment)});
  for (int i = 0; i < static_cast<int>(std::size(kColumnWidths)); ++i) boxData_->setColumnWidth(i, kColumnWidths[i]);
  boxData_->setShowGrid(true);
  boxData_->verticalHeader()->hide();
  boxData_->verticalHeader()->setDefaultSectionSize(18);
  boxData_->setSelectionBehavior(QAbstractItemView::SelectRows);
  boxData_->setSelectionMode(QAbstractItemView::SingleSelection);
  boxData_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  layout->addWidget(boxData_, 1);

  KeepPlaced(this, TPlacement::Standard);

  // An empty min edit means 0 and an empty max edit means 254. Bad text is replaced by kBadMinText
  // or kBadMaxText.
  connect(minAddress_, &QLineEdit::textChanged, this,
          [this] { AddressChanged(minAddress_, findtexts::kBadMinText, 0, true); });
  connect(maxAddress_, &QLineEdit::textChanged, this,
          [this] { AddressChanged(maxAddress_, findtexts::kBadMaxText, 254, false); });
  connect(findButton_, &QPushButton::clicked, this, &TfmFindDevice::FindButtonClick);
  connect(exitButton_, &QPushButton::clicked, this, &QDialog::reject);
  connect(boxData_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { OpenRow(row); });
  // The window starts with an empty, greyed table until a pass finds something.
  ClearResults();
  SetListActive(false);
}

TfmFindDevice::~TfmFindDevice() {
  // The pass ends at its next address; the worker joins it.
  stop_.store(true);
  // search_ is set only while SearchPass runs, so it is checked before use.
  if (search_) search_->Stop();
  worker_.reset();
}

void TfmFindDevice::ShowSearchWindow(int32_t channel) {
  // Prepare must run before exec, because exec blocks until the dialog closes.
  Prepare(channel);
  exec();
}

void TfmFindDevice::Prepare(int32_t channel) {
  firstFind_->setChecked(settings::StopOnFindFirst.Read() != 0);
  // The port of the given channel is scanned first. A network channel has no port, so 0 means no
  // priority port.
  rememberedPort_ = comGetCanalMode(channel) == IO_CANAL_NETWORK ? 0 : comGetPortNumber(channel);
  minAddress_->setText(AddressEditText(settings::MinFindAddress.Read()));
  maxAddress_->setText(AddressEditText(settings::MaxFindAddress.Read()));
  ClearResults();
  // The boxes are only ever checked here: a kind chosen once stays chosen.
  const int mask = settings::FindDeviceMask.Read();
  if (mask & 1) selectCom_->setChecked(true);
  if (mask & 2) selectNet_->setChecked(true);
  SetListActive(false);
  // The state of channel A is recorded now. FinishPass uses it to decide whether to reopen the
  // working channel after an empty pass.
  RememberChannelA();
  closedByOpening_ = false;
  // A fresh showing starts with no close waiting on a search.
  pendingClose_.reset();
}

void TfmFindDevice::RememberChannelA() { channelAWasOpen_ = ChannelOf(ChannelA) != IO4710_NO_CHANNEL; }

void TfmFindDevice::AddressChanged(QLineEdit* edit, const char* badText, int defaultValue, bool minimum) {
  // setText below raises textChanged again; the flag stops that nested call from checking and
  // writing a second time.
  if (editing_) return;
  editing_ = true;
  const TAddressText checked = CheckAddressText(edit->text(), badText, defaultValue);
  // The text is replaced only when the check changed it. Setting it unchanged would move the
  // cursor while the user types.
  if (checked.text != edit->text()) edit->setText(checked.text);
  (minimum ? settings::MinFindAddress : settings::MaxFindAddress).Write(checked.value);
  editing_ = false;
}

void TfmFindDevice::ClearResults() {
  channelCount_->clear();
  deviceCount_->clear();
  boxData_->setRowCount(0);
}

void TfmFindDevice::SetListActive(bool active) {
  QPalette palette = boxData_->palette();
  // An inactive list takes the window's background colour, so it looks disabled as well as being
  // disabled.
  palette.setColor(QPalette::Base, active ? QColor(Qt::white) : palette.color(QPalette::Window));
  boxData_->setPalette(palette);
  boxData_->setEnabled(active);
}

void TfmFindDevice::keyPressEvent(QKeyEvent* e) {
  // A QDialog closes on Esc. During a search, Esc instead stops the pass and leaves the window
  // open.
  if (searching_ && e->key() == Qt::Key_Escape) {
    StopSearch();
    e->accept();
    return;
  }
  QDialog::keyPressEvent(e);
}

void TfmFindDevice::StopSearch() {
  if (!searching_) return;
  // Both flags are set: stop_ ends the cycle loop in FindButtonClick, and Stop ends the running
  // pass after its current exchange.
  stop_.store(true);
  if (search_) search_->Stop();
}

void TfmFindDevice::FindButtonClick() {
  // While a search runs the button stops it.
  if (searching_) {
    StopSearch();
    return;
  }
  // Both check boxes are saved, so FindTwoDevices uses the same choices.
  settings::StopOnFindFirst.Write(firstFind_->isChecked() ? 1 : 0);
  settings::DeviceFindType.Write(longFind_->isChecked() ? 1 : 0);
  exitButton_->setEnabled(false);
  // The button stays: pressed again (or Esc) it stops the search.
  findButton_->setText(Utf8(findtexts::kStopFirst));
  int found = SearchPass();
  // Passes repeat only while nothing is found and no stop was asked for. Example: with the spin
  // box at 3 and no device answering, four passes run and the box counts down 2, 1, 0.
  while (found == 0 && passRan_ && !Stopped() && cycleCount_->value() > 0) {
    cycleCount_->setValue(cycleCount_->value() - 1);
    found = SearchPass();
  }
  findButton_->setText(Utf8(findtexts::kFind));
  exitButton_->setEnabled(true);
  // A close asked for during the search (see done) is carried out now that searching_ is false.
  if (pendingClose_) done(*pendingClose_);
}

TSearchOptions TfmFindDevice::PassOptions() const {
  // Bit 1 selects serial ports and bit 2 selects network servers, matching TSearchOptions::mask.
  return SearchOptions((selectCom_->isChecked() ? 1 : 0) | (selectNet_->isChecked() ? 2 : 0), firstFind_->isChecked(),
                       longFind_->isChecked(), rememberedPort_);
}

int TfmFindDevice::SearchPass() {
  // Guards against a second pass starting while one runs. Button clicks during a pass arrive
  // through the event loop kept alive by Wait.
  if (searching_) return 0;
  stop_.store(false);
  const TSearchOptions options = PassOptions();
  // With no channel kind chosen, passRan_ stays false, which also stops the cycle loop in
  // FindButtonClick.
  passRan_ = options.mask != 0;
  if (!passRan_) {
    Messages().ShowError(Utf8(findtexts::kNoChannelKind));
    return 0;
  }
  ClearResults();
  SetListActive(false);
  rows_.clear();
  Messages().ShowActivity(Utf8(findtexts::kScanningSerial));
  CloseChannel(ChannelB);
  // Channel A stays open when the network server serves it; otherwise both channels are freed for
  // the pass.
  if (!ServerHoldsChannelA()) CloseChannel(ChannelA);

  // The exchanges run on a worker; the window keeps serving its events (the
  // button and Esc stop the search) until the worker has ended.
  searching_ = true;
  int found = 0;
  TPostedEvents events(
      this, [this](const TFoundDevice& row) { AddRow(row); },
      [this](int count) { channelCount_->setText(QString::number(count)); },
      [this](int count) { ShowFoundCount(count); });
  // The search and its event sink live on this stack frame. They are valid only because this
  // function waits for the worker before returning.
  TDeviceSearch search(options, events);
  search_ = &search;
  // If the worker does not start, found stays 0 and the pass counts as empty. Wait is given the
  // window only while it is shown.
  if (worker_->Start([&search, &found](TWorkerContext&) { found = search.Run(); }))
    worker_->Wait(isVisible() ? this : nullptr);
  // Delivers the reports the worker queued, so every found row and count is in the table before
  // FinishPass and before events and search go out of scope.
  QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
  search_ = nullptr;
  searching_ = false;
  FinishPass(found);
  return found;
}

void TfmFindDevice::FinishPass(int found) {
  // After a successful pass the channels stay closed, and OpenRow opens the chosen row's channel.
  if (found > 0) {
    SetListActive(true);
    return;
  }
  // After an empty pass the working channel is reopened, but only if channel A was open when the
  // window was prepared and the pass left it closed.
  if (channelAWasOpen_ && ChannelOf(ChannelA) == IO4710_NO_CHANNEL) ReopenWorkingChannel();
}

void TfmFindDevice::AddRow(const TFoundDevice& row) {
  rows_.push_back(row);
  const int index = boxData_->rowCount();
  boxData_->insertRow(index);
  const QStringList texts = FoundDeviceColumns(row);
  for (int column = 0; column < texts.size(); ++column) {
    auto* item = new QTableWidgetItem(texts[column]);
    // Each cell's tooltip shows the whole list line of its row.
    item->setToolTip(FoundDeviceLine(row));
    boxData_->setItem(index, column, item);
  }
  boxData_->resizeColumnToContents(kChannelColumn);
}

void TfmFindDevice::ShowFoundCount(int found) { deviceCount_->setText(QString::number(found)); }

bool TfmFindDevice::OpenRow(int index) {
  // Rows cannot be opened during a pass, because the pass owns the channels then.
  if (searching_ || index < 0 || index >= static_cast<int>(rows_.size())) return false;
  TFoundDevice& row = rows_[static_cast<size_t>(index)];
  // While this PC serves its working channel, that channel cannot become a
  // network pipe: the server would end up serving a pipe to itself.
  if (row.canalMode == IO_CANAL_NETWORK && IsNetServerRunning()) {
    Messages().ShowError(Utf8(findtexts::kRowCannotOpen));
    return false;
  }
  // Both channels are closed before channel A is opened on the row's port or server.
  CloseChannel(ChannelA);
  CloseChannel(ChannelB);
  bool opened = false;
  if (row.canalMode == IO_CANAL_NETWORK) {
    // The network connection is made with ConnectServerWaiting and then adopted as channel A.
    opened = AdoptChannel(ChannelA, ConnectServerWaiting(row.serverName, kNetworkPort, kNetworkRowSpeed));
  } else {
    // Serial rows open in direct mode at the speed the device answered at, with the RTS mode from
    // the settings.
    opened = OpenChannel(ChannelA, row.portNumber, row.speed, IO_CANAL_DIRECT, settings::ModeRTS.Read());
  }
  if (!opened) {
    Messages().ShowError(Utf8(findtexts::kRowCannotOpen));
    return false;
  }
  row.channel = ChannelOf(ChannelA);
  ShowChannelState(row.channel, false);
  if (row.canalMode != IO_CANAL_NETWORK) {
    // The opened port and speed become the saved working channel A. A network row leaves the saved
    // serial settings unchanged.
    settings::ComPortA.Write(row.portNumber);
    settings::ComPortSpeedA.Write(static_cast<int32_t>(row.speed));
    settings::CanalType.Write(IO_CANAL_DIRECT);
  }
  OpenDevice(row.channel, row.address, row.identity, false, true);
  // Marks the close as done by opening a row, so done leaves the newly opened channel A alone.
  closedByOpening_ = true;
  done(QDialog::Accepted);
  return true;
}

void TfmFindDevice::done(int result) {
  // A close asked for during a search waits for its end.
  if (searching_) {
    // The result is kept and FindButtonClick calls done again with it once the pass has ended.
    pendingClose_ = result;
    StopSearch();
    return;
  }
  pendingClose_.reset();
  // Closing without opening a row restores the working channel, unless the network server holds
  // channel A.
  if (!closedByOpening_) {
    CloseChannel(ChannelB);
    if (!ServerHoldsChannelA()) {
      CloseChannel(ChannelA);
      ReopenWorkingChannel();
    }
  }
  // The chosen channel kinds are saved on every close. Prepare only ever checks boxes from this
  // setting.
  settings::FindDeviceMask.Write((selectCom_->isChecked() ? 1 : 0) | (selectNet_->isChecked() ? 2 : 0));
  QDialog::done(result);
}

// ---- the entry points ----

void RegisterFindDeviceWindow(TWindowRegistry& registry) {
  registry.RegisterWindow(QStringLiteral("TfmFindDevice"), [](QWidget* main) { return new TfmFindDevice(main); });
  registry.RegisterCommand(CommandName(TCommand::FindDevices), [&registry](const TOpenRequest& r) {
    auto* window = registry.Find<TfmFindDevice>(QStringLiteral("TfmFindDevice"));
    // The command is refused when the window is missing, searching or already shown, because a
    // second modal exec would start.
    if (!window || window->Searching() || window->isVisible()) return false;
    window->ShowSearchWindow(r.channel);
    return true;
  }, TCommandOpening{.before = TBeforeOpen::ForgetReading, .repaint = true});
}

void OpenFoundDevice(int32_t channel, int address, uint32_t speed) {
  // A network channel has no speed of its own to switch.
  if (channel == IO4710_NO_CHANNEL || comGetCanalMode(channel) == IO_CANAL_NETWORK) return;
  TMainWindowService* main = MainWindow();
  // The reading cycle is stopped before the exchange. wasReading records whether it ran, so it can
  // be resumed later.
  const bool wasReading = main && main->StopReading(false);
  const uint32_t before = comGetSpeed(channel);
  // The exchange runs on a worker; nobody there leaves the port at its speed.
  const TSpeedIdentity found =
      CallWaiting<TSpeedIdentity>([channel, address, speed] { return IdentifyAtSpeed(channel, address, speed); });
  ShowChannelState(channel, false);
  // Nobody answered: IdentifyAtSpeed has already restored the port's former speed, so reading
  // resumes as it was.
  if (found.answer == IO_MODEL_NONE) {
    if (main) main->ResumeReading(wasReading);
    return;
  }
  // A device answered at the new speed, so that port and speed become the saved working channel A.
  settings::ComPortA.Write(comGetPortNumber(channel));
  settings::ComPortSpeedA.Write(static_cast<int32_t>(speed));
  // The channel keeps its canal mode; the setting follows it.
  settings::CanalType.Write(comGetCanalMode(channel));
  if (IsTransducer(found.identity.sensor.model)) {
    // The transducer is read into a cleared device list, and the former reading cycle is not
    // resumed.
    OpenDevice(channel, address, found.identity, true, false);
    return;
  }
  // The devices listed before answer at the former speed only.
  if (main && speed == before) main->ResumeReading(wasReading);
  OpenDevice(channel, address, found.identity, false, false);
}

std::optional<TSearchOptions> BeginTwoDeviceSearch() {
  // The pass takes channels A and B: the reading cycle stops first.
  if (TMainWindowService* main = MainWindow()) main->StopReading(false);
  const int32_t channel = ChannelOf(ChannelA);
  // Channel A's serial port is scanned first; 0 when there is no channel or it is a network
  // channel.
  const int32_t priorityPort =
      channel == IO4710_NO_CHANNEL || comGetCanalMode(channel) == IO_CANAL_NETWORK ? 0 : comGetPortNumber(channel);
  // The pass uses the settings the search window saved last: channel kinds, stop-on-first and
  // every-speed scanning.
  const TSearchOptions options = SearchOptions(settings::FindDeviceMask.Read() & 3, settings::StopOnFindFirst.Read() != 0,
                                               settings::DeviceFindType.Read() != 0, priorityPort);
  // With no channel kind saved, the pass does not run and the caller gets no options.
  if (options.mask == 0) {
    Messages().ShowError(Utf8(findtexts::kNoChannelKind));
    return std::nullopt;
  }
  CloseChannel(ChannelB);
  if (!ServerHoldsChannelA()) CloseChannel(ChannelA);
  return options;
}

void EndTwoDeviceSearch(bool found) {
  if (!found) Messages().ShowError(Utf8(findtexts::kTwoDevicesNeeded));
  // The working channel is reopened whenever the pass left channel A closed, whether or not two
  // devices were found.
  if (ChannelOf(ChannelA) == IO4710_NO_CHANNEL) ReopenWorkingChannel();
}

bool FindTwoDevices(TFoundDevice& first, TFoundDevice& second) {
  using TTwo = std::optional<std::pair<TFoundDevice, TFoundDevice>>;
  TTwo two;
  if (const std::optional<TSearchOptions> options = BeginTwoDeviceSearch())
    two = CallWaiting<TTwo>([o = *options] { return TDeviceSearch::FindTwoDevices(o); });
  // The output arguments are written only when two devices were found.
  if (two) {
    first = two->first;
    second = two->second;
  }
  EndTwoDeviceSearch(two.has_value());
  return two.has_value();
}

}  // namespace morvell
