/*
 * Implements the modal production dialog: the operator picks a module from the list, and each
 * button runs one engine call on the window's worker against the channel taken in Open. Start
 * records the job kind and disables the three buttons, and its completion callback restores them.
 * The job and the completion lambda share results only through shared_ptr objects: the job writes
 * them on the worker, and the completion reads them to update labels and lamps. The production
 * button works in two phases. When not armed, it asks for an address and runs the type check, and
 * a found module arms the window. When armed, it runs the production sequence, which disarms it.
 * Search and clock correction also end in a type check, and closing is refused only while a
 * production sequence runs.
 */
#include "modules/production/fmmbuildrk.h"

#include "buildrktexts.h"
#include "channels/channelslots.h"
#include "channels/channelstate.h"
#include "core/commandtable.h"
#include "core/mainwindowservice.h"
#include "core/messages.h"
#include "core/messageservice.h"
#include "core/settingkeys.h"
#include "core/utf8text.h"
#include "core/windowregistry.h"
#include "devices/devicecatalogue.h"
#include "modules/modulelamp.h"
#include "modules/rules/statuslamps.h"
#include "ui/placement.h"
#include "ui/questions.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <memory>

namespace morvell {
namespace {

namespace texts = buildrk::texts;

// The interface converter's window, opened for production.
const QString kConverterCommand = QStringLiteral("ConverterProduction");

// Plain caption label built from one of the UTF-8 text constants.
QLabel* Caption(const char* text, QWidget* parent) { return new QLabel(Utf8(text), parent); }

// Value label, left empty here and filled later by ShowFound or ItemChanged; the object name lets
// it be found with findChild.
QLabel* Value(const char* name, QWidget* parent) {
  auto* l = new QLabel(parent);
  l->setObjectName(QLatin1String(name));
  l->setStyleSheet(QStringLiteral("QLabel { color: navy; }"));
  return l;
}

// Parses with the C locale, so the decimal separator is always '.'. For example, " 1.5 " gives
// 1.5, while "1,5" or an empty field gives nothing, and ClockClick then signals bad input.
std::optional<double> Number(const QLineEdit* edit) {
  bool ok = false;
  const double v = QLocale::c().toDouble(edit->text().trimmed(), &ok);
  if (!ok) return std::nullopt;
  return v;
}

// Does nothing when there is no main window service, so the worker's posted hints are harmless
// without a main window.
void Panel(TStatusPanel panel, const QString& text) {
  if (TMainWindowService* main = MainWindowService()) main->SetStatusText(panel, text);
}

}  // namespace

TfmBuildRK::TfmBuildRK(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TfmBuildRK"));
  setModal(true);
  setWindowTitle(Utf8(texts::kCaption));
  BuildLayout();
  KeepPlaced(this, TPlacement::Standard);
}

TfmBuildRK::~TfmBuildRK() = default;

// The grid has these rows: 0 and 1 for the old and new address, 2 for the type label across both
// columns, 3 for the hardware and serial edits, and 4 to 6 for the three lamps with their
// captions.
void TfmBuildRK::BuildLayout() {
  auto* top = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  list_ = new QComboBox(this);
  list_->setObjectName(QStringLiteral("ListType"));
  for (const char* item : texts::kItems) list_->addItem(Utf8(item));
  typeName_ = Value("LabelTypeName", this);
  row->addWidget(list_);
  row->addWidget(typeName_, 1);
  top->addLayout(row);
  connect(list_, &QComboBox::currentIndexChanged, this, &TfmBuildRK::ItemChanged);

  auto* grid = new QGridLayout;
  oldAddress_ = Value("LabelOldAddress", this);
  newAddress_ = Value("LabelNewAddress", this);
  typeLabel_ = Value("LabelType", this);
  grid->addWidget(Caption(texts::kPreviousAddress, this), 0, 0);
  grid->addWidget(oldAddress_, 0, 1);
  grid->addWidget(Caption(texts::kNewAddress, this), 1, 0);
  grid->addWidget(newAddress_, 1, 1);
  grid->addWidget(typeLabel_, 2, 0, 1, 2);
  hardwareEdit_ = new QSpinBox(this);
  hardwareEdit_->setObjectName(QStringLiteral("EditHardware"));
  // Range matches the one-byte hardware field that TypeWriteBlock accepts (0..255).
  hardwareEdit_->setRange(0, 0xFF);
  serialEdit_ = new QSpinBox(this);
  serialEdit_->setObjectName(QStringLiteral("EditSerial"));
  // Range matches the 24-bit serial field of the type write block; ShowFound masks the read serial
  // to the same width.
  serialEdit_->setRange(0, 0xFFFFFF);
  grid->addWidget(hardwareEdit_, 3, 0);
  grid->addWidget(serialEdit_, 3, 1);
  addressLamp_ = MakeLamp(QStringLiteral("LampAddress"), this);
  typeLamp_ = MakeLamp(QStringLiteral("LampType"), this);
  configLamp_ = MakeLamp(QStringLiteral("LampConfig"), this);
  const std::pair<QLabel*, const char*> lamps[] = {
      {addressLamp_, texts::kLampAddress}, {typeLamp_, texts::kLampType}, {configLamp_, texts::kLampConfig}};
  int r = 4;
  for (const auto& [lamp, caption] : lamps) {
    grid->addWidget(lamp, r, 0);
    grid->addWidget(Caption(caption, this), r, 1);
    ++r;
  }
  top->addLayout(grid);

  // Shown only while the list is on kClockItem (see ItemChanged).
  clockGroup_ = new QGroupBox(Utf8(texts::kClockGroup), this);
  clockGroup_->setObjectName(QStringLiteral("GroupClock"));
  auto* clock = new QGridLayout(clockGroup_);
  activeEdit_ = new QLineEdit(QStringLiteral("0"), clockGroup_);
  activeEdit_->setObjectName(QStringLiteral("EditActive"));
  passiveEdit_ = new QLineEdit(QStringLiteral("0"), clockGroup_);
  passiveEdit_->setObjectName(QStringLiteral("EditPassive"));
  clockButton_ = new QPushButton(Utf8(texts::kClockGroup), clockGroup_);
  clockButton_->setObjectName(QStringLiteral("ButtonClock"));
  clock->addWidget(Caption(texts::kActive, clockGroup_), 0, 0);
  clock->addWidget(activeEdit_, 0, 1);
  clock->addWidget(Caption(texts::kPassive, clockGroup_), 1, 0);
  clock->addWidget(passiveEdit_, 1, 1);
  clock->addWidget(clockButton_, 2, 0, 1, 2);
  top->addWidget(clockGroup_);
  connect(clockButton_, &QPushButton::clicked, this, &TfmBuildRK::ClockClick);

  auto* buttons = new QHBoxLayout;
  buildButton_ = new QPushButton(Utf8(texts::kBuild), this);
  buildButton_->setObjectName(QStringLiteral("ButtonBuild"));
  findButton_ = new QPushButton(Utf8(texts::kFind), this);
  findButton_->setObjectName(QStringLiteral("ButtonFind"));
  // Buttons in a QDialog take Enter by default; turning autoDefault off keeps Enter from starting
  // a build, a search or a clock write.
  for (QPushButton* b : {buildButton_, findButton_, clockButton_}) b->setAutoDefault(false);
  buttons->addWidget(buildButton_);
  buttons->addWidget(findButton_);
  top->addLayout(buttons);
  connect(buildButton_, &QPushButton::clicked, this, &TfmBuildRK::BuildClick);
  connect(findButton_, &QPushButton::clicked, this, &TfmBuildRK::FindClick);
}

// Resets the whole state on each opening, then blocks in exec; it returns true only after the
// dialog has closed. ItemChanged is called directly because setCurrentIndex(0) emits no signal
// when the index is already 0.
bool TfmBuildRK::Open() {
  if (isVisible()) return false;
  channel_ = ChannelOf(ChannelA);
  found_.reset();
  workingAddress_ = 0;
  list_->setCurrentIndex(0);
  ItemChanged(0);
  Reset();
  hardwareEdit_->setValue(1);
  serialEdit_->setValue(0);
  SetArmed(false);
  exec();
  return true;
}

// The clamp turns an index of -1 (no current item) into the first item, so the Items() lookup
// stays in range.
int TfmBuildRK::ItemType() const {
  const int index = std::clamp(list_->currentIndex(), 0, buildrk::kItemCount - 1);
  return buildrk::Items()[static_cast<size_t>(index)].type;
}

// Changing the item while a job runs does not disarm, because the job's completion sets the armed
// state itself.
void TfmBuildRK::ItemChanged(int index) {
  // The check armed the window for the type it checked: another item checks again.
  if (armed_ && !worker_.Running()) SetArmed(false);
  typeName_->setText(DeviceTypeName(ItemType()));
  clockGroup_->setVisible(index == buildrk::kClockItem);
}

// Clears only what is shown; found_ and workingAddress_ keep their values.
void TfmBuildRK::Reset() {
  oldAddress_->clear();
  newAddress_->clear();
  typeLabel_->clear();
  for (QLabel* lamp : {addressLamp_, typeLamp_, configLamp_}) SetLook(lamp, modules::kLookOff);
}

// The hardware and serial edits can be changed only when armed, which is between a successful
// check and the production that uses them.
void TfmBuildRK::SetArmed(bool armed) {
  armed_ = armed;
  buildButton_->setText(Utf8(armed ? texts::kStart : texts::kBuild));
  hardwareEdit_->setEnabled(armed);
  serialEdit_->setEnabled(armed);
}

// The item list stays enabled; only the three action buttons follow the busy state.
void TfmBuildRK::SetBusy(bool busy) {
  for (QPushButton* b : {buildButton_, findButton_, clockButton_}) b->setEnabled(!busy);
}

bool TfmBuildRK::RequireChannel() {
  if (channel_ != IO4710_NO_CHANNEL) return true;
  Messages().ShowError(Utf8(texts::kNoActiveChannels));
  return false;
}

// Refuses a second job while one runs. The completion clears job_ before calling done, so done may
// start the next job. When the worker refuses to start, the idle state is restored here.
bool TfmBuildRK::Start(TJob kind, std::function<void(TWorkerContext&)> job, std::function<void()> done) {
  if (worker_.Running()) return false;
  job_ = kind;
  SetBusy(true);
  const bool started = worker_.Start(std::move(job), [this, done] {
    job_ = TJob::None;
    SetBusy(false);
    if (done) done();
  });
  if (!started) {
    job_ = TJob::None;
    SetBusy(false);
  }
  return started;
}

// Sets the spin boxes from the module's identity so that production writes the read values unless
// the operator edits them. The new address label shows workingAddress_, so callers set that
// address first.
void TfmBuildRK::ShowFound(const TBuildRkFound& found) {
  found_ = found;
  hardwareEdit_->setValue(found.identity.hardwareVersion);
  serialEdit_->setValue(static_cast<int>(found.identity.serial & 0xFFFFFF));
  typeLabel_->setText(Utf8(texts::kTypePrefix) + HexText(found.identity.type, 4));
  oldAddress_->setText(HexText(found.present, 2));
  newAddress_->setText(HexText(workingAddress_, 2));
}

// When armed, a second press runs the sequence. Items whose sequence is None only disarm, so they
// never go past the type check.
void TfmBuildRK::BuildClick() {
  if (worker_.Running()) return;
  const int index = list_->currentIndex();
  const auto sequence = buildrk::Items()[static_cast<size_t>(index)].sequence;
  if (armed_) {
    if (sequence == buildrk::TSequence::None) {
      SetArmed(false);  // the converter and the RK3746 have no sequence
      return;
    }
    Produce();
    return;
  }
  Reset();
  // Opens the interface converter window on channel A only if that command is registered.
  if (index == buildrk::kConverterItem) {
    // Absent from this build: the command is not registered and nothing opens.
    TOpenRequest request;
    request.channel = ChannelOf(ChannelA);
    if (Windows().HasCommand(kConverterCommand)) Windows().Open(kConverterCommand, request);
    return;
  }
  if (!RequireChannel()) return;
  const auto address = AskNewAddress();
  if (!address) return;
  // Forces an immediate repaint so that the cleared labels and lamps show before the worker
  // starts.
  repaint();
  workingAddress_ = *address;
  CheckType();
}

// The engine and the type are copied into the job, so the worker never reads widgets. The window
// is armed only when the check found a module, whatever the outcome says.
void TfmBuildRK::CheckType() {
  const TBuildRkEngine engine(channel_);
  const int type = ItemType();
  auto found = std::make_shared<std::optional<TBuildRkFound>>();
  auto outcome = std::make_shared<TEngineOutcome>();
  Start(
      TJob::Check,
      [engine, type, found, outcome](TWorkerContext& context) { *outcome = engine.CheckType(type, *found, WorkerEngineContext(context)); },
      [this, found, outcome] {
        ShowOutcome(*outcome);
        if (!*found) return;
        ShowFound(**found);
        SetArmed(true);
      });
}

// Every input is read on the GUI thread before the job starts. The software version comes from the
// last check and is 0 when none was stored.
void TfmBuildRK::Produce() {
  const TBuildRkEngine engine(channel_);
  const int type = ItemType();
  const int address = workingAddress_;
  const long long hardware = hardwareEdit_->value(), serial = serialEdit_->value();
  const int software = found_ ? found_->identity.softwareVersion : 0;
  auto lamps = std::make_shared<TBuildRkLamps>();
  auto outcome = std::make_shared<TEngineOutcome>();
  Start(
      TJob::Production,
      [engine, type, address, hardware, serial, software, lamps, outcome](TWorkerContext& context) {
        *outcome = engine.Produce(type, address, hardware, serial, software, *lamps, WorkerEngineContext(context));
      },
      [this, lamps, outcome, type, address] {
        // The three lamps take whatever looks the sequence left, including when it failed early.
        SetLook(addressLamp_, lamps->address);
        SetLook(typeLamp_, lamps->type);
        SetLook(configLamp_, lamps->config);
        // Disarmed after every run, so another production needs a new check first.
        SetArmed(false);
        ShowOutcome(*outcome);
        if (!outcome->ok) return;
        TOpenRequest request;
        request.channel = channel_;
        request.address = address;
        // After a successful run, the RK3758 and RK3750 (the Temperature and AnalogInput
        // sequences) continue in their own windows at the new address.
        if (type == IO_RK3758) Windows().Open(CommandName(TCommand::RK3758), request);
        if (type == IO_RK3750) Windows().Open(CommandName(TCommand::RK3750), request);
      });
}

// Starts disarmed with the lamps off. For example, type 0x3742 gives the activity text "Поиск
// устройства RK3742" through the %X format.
void TfmBuildRK::FindClick() {
  if (worker_.Running()) return;
  Reset();
  SetArmed(false);
  if (!RequireChannel()) return;
  const int type = ItemType();
  Messages().ShowActivity(QString::asprintf(texts::kSearching, static_cast<unsigned>(type)));
  const int32_t channel = channel_;
  const TBuildRkEngine engine(channel);
  auto search = std::make_shared<TBuildRkSearch>();
  auto found = std::make_shared<std::optional<TBuildRkFound>>();
  auto outcome = std::make_shared<TEngineOutcome>();
  const int former = workingAddress_;
  Start(
      TJob::Search,
      [engine, channel, type, search, found, outcome](TWorkerContext& context) {
        // The callbacks capture the worker context by reference; this holds because Search calls
        // them only while it runs on the worker. They post their work to the GUI thread.
        const TEngineContext steps = WorkerEngineContext(context);
        *outcome = engine.Search(
            *search, [&context](const QString& text) { context.Post([text] { Panel(TStatusPanel::Hint, text); }); },
            [&context, channel](uint32_t speed) {
              // Channel A now runs at the speed found.
              context.Post([channel, speed] {
                // Channel A's stored speed becomes the speed found, and the channel state display
                // is refreshed for the working channel.
                settings::ComPortSpeedA.Write(static_cast<int32_t>(speed));
                ShowChannelState(channel, false);
              });
            },
            steps);
        // When no address answered, the outcome of the search stands and no type check runs.
        if (!search->address) return;
        const int address = *search->address;
        context.Post([address] {
          Panel(TStatusPanel::Reading, Utf8(texts::kFoundPrefix) + HexText(address, 2) + Utf8(texts::kFoundSuffix));
        });
        *outcome = engine.CheckType(type, *found, steps);
      },
      [this, search, found, outcome, former] {
        Messages().HideActivity();
        Panel(TStatusPanel::Hint, QString());
        ShowOutcome(*outcome);
        // The found address becomes the working address only when both the search and the type
        // check succeed; otherwise the address from before the search is kept.
        if (search->address && *found) {
          workingAddress_ = *search->address;
          ShowFound(**found);
          SetArmed(true);
        } else {
          workingAddress_ = former;
        }
        Panel(TStatusPanel::Reading, QString());
      });
}

// Both corrections are parsed before the address question, so bad input never opens it.
void TfmBuildRK::ClockClick() {
  if (worker_.Running()) return;
  if (!RequireChannel()) return;
  const auto active = Number(activeEdit_), passive = Number(passiveEdit_);
  if (!active || !passive) {
    Messages().SignalBadInput();
    return;
  }
  // The asked address is handed to CorrectClock, which requires it to equal the module's present
  // address.
  const auto address = AskNewAddress();
  if (!address) return;
  repaint();
  const TBuildRkEngine engine(channel_);
  const int asked = *address;
  const double a = *active, p = *passive;
  auto found = std::make_shared<std::optional<TBuildRkFound>>();
  auto outcome = std::make_shared<TEngineOutcome>();
  Start(
      TJob::Clock,
      [engine, asked, a, p, found, outcome](TWorkerContext& context) {
        *outcome = engine.CheckType(IO_RK3742, *found, WorkerEngineContext(context));
        if (*found) *outcome = engine.CorrectClock(asked, **found, a, p);
      },
      [this, found, outcome, asked] {
        // The window is not armed here. Clock correction only shows the module it found.
        if (*found) {
          workingAddress_ = asked;
          ShowFound(**found);
        }
        ShowOutcome(*outcome);
      });
}

// A production sequence cannot be interrupted, so closing is refused while one runs. Any other job
// is stopped and waited for before the dialog closes.
void TfmBuildRK::done(int result) {
  if (worker_.Running()) {
    // A production sequence runs to its end; a search or a check is stopped.
    if (job_ == TJob::Production) return;
    worker_.Stop();
    worker_.Wait();
  }
  // Clears the activity text that FindClick shows, in case a search was stopped.
  Messages().HideActivity();
  QDialog::done(result);
}

// Ignoring the close during production matches done, which would not close in that case either.
void TfmBuildRK::closeEvent(QCloseEvent* event) {
  if (worker_.Running() && job_ == TJob::Production) {
    event->ignore();
    return;
  }
  done(QDialog::Rejected);
  event->accept();
}

}  // namespace morvell
