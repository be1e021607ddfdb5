/*
 * Builds and runs the RK3758 module window: a reading row, a sensor list, and groups for
 * initialisation, calibration, PWM, limits, telecontrol and password. Each handler copies a
 * TRk3758Engine into a lambda for RunOperation, often with a second lambda that updates widgets;
 * results pass between the two through shared_ptr slots the first one fills. Two workers poll
 * sensors: temperature_, started by the temperature button, and loop_, started by the base
 * window's read button. Handlers that change the module stop temperature_ through StopTemperature,
 * continue from TemperatureEnded, and restart it if it ran. done stops and waits for both workers
 * before closing.
 */
#include "modules/rk3758/fmm3758.h"

#include "core/appstate.h"
#include "core/fixedpause.h"
#include "core/mainwindowservice.h"
#include "core/messageservice.h"
#include "core/settingkeys.h"
#include "core/utf8text.h"
#include "modules/modulelamp.h"
#include "modules/rules/statuslamps.h"
#include "rk3758texts.h"
#include "ui/questions.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <memory>

namespace morvell {
namespace {

namespace texts = rk3758::texts;

constexpr uint32_t kPeriodMask = 0xFFFF;
// kTelecontrolPause is the wait between a sensor read and the telecontrol read in the temperature
// worker. The other two values bracket Calibrate.
constexpr int kTelecontrolPause = 200, kBeforeCalibration = 200, kAfterCalibration = 1200;

// Only the low 16 bits of the SleepRead setting become the polling period; for example, 0x10064
// gives 100.
int Period() { return static_cast<int>(static_cast<uint32_t>(settings::SleepRead.Read()) & kPeriodMask); }

// With autoDefault off, a focused button does not become the dialog's default for the Enter key.
QPushButton* Button(const char* text, const char* name, QWidget* parent) {
  auto* b = new QPushButton(Utf8(text), parent);
  b->setObjectName(QLatin1String(name));
  b->setAutoDefault(false);
  return b;
}

// Parses with the C locale, so only a dot is a decimal separator. Surrounding spaces are trimmed,
// and empty or unparsable text gives nullopt.
std::optional<double> Number(const QLineEdit* edit) {
  bool ok = false;
  const double v = QLocale::c().toDouble(edit->text().trimmed(), &ok);
  if (!ok) return std::nullopt;
  return v;
}

// Up to ten significant digits, switching to exponent form for very large or very small values.
QString NumberText(double v) { return QString::number(v, 'g', 10); }

// Sensors are numbered from 1 in reading order.
std::vector<std::string> Lines(const std::vector<rk3758::TSensorReading>& readings, bool rounded, bool reversed) {
  std::vector<std::string> lines;
  for (size_t i = 0; i < readings.size(); ++i)
    lines.push_back(rk3758::SensorLine(static_cast<int>(i) + 1, readings[i], rounded, reversed));
  return lines;
}

}  // namespace

Tfm3758::Tfm3758(QWidget* parent) : TModuleWindow(IO_RK3758, parent) {
  setObjectName(QStringLiteral("Tfm3758"));
  BuildLayout();
}

Tfm3758::~Tfm3758() = default;

void Tfm3758::BuildLayout() {
  auto* top = new QVBoxLayout(this);
  top->addWidget(IdentityGroup());

  // The older reading loop: the base window's "Читать" button, on a loop of its own.
  disconnect(ReadButton(), nullptr, this, nullptr);
  // The window's earlier connections from the button to this object are dropped first, so a click
  // here runs only LoopClick.
  connect(ReadButton(), &QPushButton::clicked, this, &Tfm3758::LoopClick);

  auto* reading = new QHBoxLayout;
  reading->addWidget(ReadButton());
  temperatureButton_ = Button(texts::kTemperature, "ButtonTemperature", this);
  reading->addWidget(temperatureButton_);
  stateLabel_ = new QLabel(Utf8(texts::kRead), this);
  stateLabel_->setObjectName(QStringLiteral("LabelState"));
  reading->addWidget(stateLabel_);
  readLamp_ = MakeLamp(QStringLiteral("LampRead"), this);
  reading->addWidget(readLamp_);
  countLabel_ = new QLabel(this);
  countLabel_->setObjectName(QStringLiteral("LabelCount"));
  reading->addWidget(countLabel_);
  makerLamp_ = MakeLamp(QStringLiteral("LampMaker"), this);
  reading->addWidget(makerLamp_);
  roundCheck_ = new QCheckBox(Utf8(texts::kRound), this);
  roundCheck_->setObjectName(QStringLiteral("CheckRound"));
  reading->addWidget(roundCheck_);
  modeCheck_ = new QCheckBox(Utf8(texts::kAddressed), this);
  modeCheck_->setObjectName(QStringLiteral("CheckMode"));
  reading->addWidget(modeCheck_);
  top->addLayout(reading);
  connect(temperatureButton_, &QPushButton::clicked, this, &Tfm3758::TemperatureClick);
  // Checked means plain reading. The temperature worker reads plain_ on each pass, so a toggle
  // takes effect on its next cycle.
  connect(modeCheck_, &QCheckBox::toggled, this, [this](bool plain) {
    plain_ = plain;
    modeCheck_->setText(Utf8(plain ? texts::kPlain : texts::kAddressed));
  });
  // rounded_ is likewise read on each pass, but roundCheck_ is disabled while the temperature
  // worker runs.
  connect(roundCheck_, &QCheckBox::toggled, this, [this](bool on) { rounded_ = on; });

  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("ListSensors"));
  top->addWidget(list_);

  auto* init = new QGroupBox(Utf8(texts::kInitGroup), this);
  init->setObjectName(QStringLiteral("GroupInit"));
  auto* initRow = new QHBoxLayout(init);
  againCheck_ = new QCheckBox(Utf8(texts::kAgain), init);
  againCheck_->setObjectName(QStringLiteral("CheckAgain"));
  initButton_ = Button(texts::kOkButton, "ButtonInit", init);
  initRow->addWidget(againCheck_);
  initRow->addWidget(initButton_);
  top->addWidget(init);
  connect(initButton_, &QPushButton::clicked, this, &Tfm3758::InitClick);

  calibrationGroup_ = new QGroupBox(this);
  calibrationGroup_->setObjectName(QStringLiteral("GroupCalibration"));
  auto* cal = new QGridLayout(calibrationGroup_);
  auto* reference = new QGroupBox(Utf8(texts::kReferenceGroup), calibrationGroup_);
  reference->setObjectName(QStringLiteral("GroupReference"));
  auto* refRow = new QHBoxLayout(reference);
  referenceEdit_ = new QLineEdit(QStringLiteral("0"), reference);
  referenceEdit_->setObjectName(QStringLiteral("EditReference"));
  calibrateButton_ = Button(texts::kOkButton, "ButtonCalibrate", reference);
  refRow->addWidget(referenceEdit_);
  refRow->addWidget(calibrateButton_);
  cal->addWidget(reference, 0, 0, 1, 4);
  pwmEdit_ = new QLineEdit(QStringLiteral("0"), calibrationGroup_);
  pwmEdit_->setObjectName(QStringLiteral("EditPwm"));
  runButton_ = Button(texts::kRun, "ButtonRun", calibrationGroup_);
  stopButton_ = Button(texts::kStopButton, "ButtonStop", calibrationGroup_);
  pwmButton_ = Button(texts::kPwm, "ButtonPwm", calibrationGroup_);
  runLamp_ = MakeLamp(QStringLiteral("LampRun"), calibrationGroup_);
  stopLamp_ = MakeLamp(QStringLiteral("LampStop"), calibrationGroup_);
  pwmLabel_ = new QLabel(calibrationGroup_);
  pwmLabel_->setObjectName(QStringLiteral("LabelPwm"));
  cal->addWidget(pwmEdit_, 1, 0);
  cal->addWidget(runButton_, 1, 1);
  cal->addWidget(runLamp_, 1, 2);
  cal->addWidget(stopButton_, 1, 3);
  cal->addWidget(stopLamp_, 1, 4);
  cal->addWidget(pwmButton_, 2, 0);
  cal->addWidget(pwmLabel_, 2, 1);
  top->addWidget(calibrationGroup_);
  connect(calibrateButton_, &QPushButton::clicked, this, &Tfm3758::CalibrateClick);
  connect(runButton_, &QPushButton::clicked, this, &Tfm3758::RunClick);
  connect(stopButton_, &QPushButton::clicked, this, &Tfm3758::StopClick);
  connect(pwmButton_, &QPushButton::clicked, this, &Tfm3758::PwmClick);

  auto* limits = new QGroupBox(this);
  limits->setObjectName(QStringLiteral("GroupLimits"));
  auto* lim = new QHBoxLayout(limits);
  upperEdit_ = new QLineEdit(limits);
  upperEdit_->setObjectName(QStringLiteral("EditUpper"));
  lowerEdit_ = new QLineEdit(limits);
  lowerEdit_->setObjectName(QStringLiteral("EditLower"));
  sensorEdit_ = new QSpinBox(limits);
  sensorEdit_->setObjectName(QStringLiteral("EditSensor"));
  // These are the sensor numbers accepted for the limits block.
  sensorEdit_->setRange(1, 256);
  limitsSetButton_ = Button(texts::kSet, "ButtonLimitsSet", limits);
  limitsReadButton_ = Button(texts::kRead, "ButtonLimitsRead", limits);
  for (QWidget* w : std::initializer_list<QWidget*>{upperEdit_, lowerEdit_, sensorEdit_, limitsSetButton_, limitsReadButton_})
    lim->addWidget(w);
  top->addWidget(limits);
  // Each limit is normalised through rk3758::UpperLimit or LowerLimit as soon as editing ends.
  connect(upperEdit_, &QLineEdit::editingFinished, this, [this] { LimitEdited(upperEdit_, true); });
  connect(lowerEdit_, &QLineEdit::editingFinished, this, [this] { LimitEdited(lowerEdit_, false); });
  connect(limitsSetButton_, &QPushButton::clicked, this, &Tfm3758::LimitsSetClick);
  connect(limitsReadButton_, &QPushButton::clicked, this, &Tfm3758::LimitsReadClick);

  auto* tu = new QGroupBox(this);
  tu->setObjectName(QStringLiteral("GroupTelecontrol"));
  auto* tuRow = new QHBoxLayout(tu);
  tuCheck_ = new QCheckBox(tu);
  tuCheck_->setObjectName(QStringLiteral("CheckTelecontrol"));
  tuSetButton_ = Button(texts::kSet, "ButtonTelecontrolSet", tu);
  tuReadButton_ = Button(texts::kRead, "ButtonTelecontrolRead", tu);
  tuLamp_ = MakeLamp(QStringLiteral("LampTelecontrol"), tu);
  for (QWidget* w : std::initializer_list<QWidget*>{tuCheck_, tuSetButton_, tuReadButton_, tuLamp_}) tuRow->addWidget(w);
  top->addWidget(tu);
  connect(tuSetButton_, &QPushButton::clicked, this, &Tfm3758::TelecontrolSetClick);
  connect(tuReadButton_, &QPushButton::clicked, this, &Tfm3758::TelecontrolReadClick);

  passwordButton_ = Button(texts::kPassword, "ButtonPassword", this);
  top->addWidget(passwordButton_);
  connect(passwordButton_, &QPushButton::clicked, this, &Tfm3758::PasswordClick);
}

// Refuses while the window is already shown. The channel's time-out constant is switched to
// kWindowTimeout only around ShowModule, and only a positive former value is put back.
bool Tfm3758::Open(int32_t channel, int address) {
  if (isVisible()) return false;
  // comSetTimeOutConstant gives the former constant back (0 when it failed).
  const int32_t previous = comSetTimeOutConstant(channel, TRk3758Engine::kWindowTimeout);
  const bool shown = ShowModule(channel, address);
  if (previous > 0) comSetTimeOutConstant(channel, previous);
  return shown;
}

// Enables controls by software version. Setpoints and the repeat flag need kSetpointsFrom or
// later, PWM needs any version but 1, and the password needs a version above kPasswordAbove. The
// calibration group additionally needs production mode.
bool Tfm3758::OpenReads() {
  software_ = ModuleIdentity().softwareVersion;
  roundCheck_->setChecked(settings::RoundTemperatureMode.Read() != 0);
  roundCheck_->setEnabled(true);
  const bool setpoints = software_ >= TRk3758Engine::kSetpointsFrom;
  for (QWidget* w : std::initializer_list<QWidget*>{upperEdit_, lowerEdit_, sensorEdit_, limitsSetButton_,
                                                    limitsReadButton_, againCheck_})
    w->setEnabled(setpoints);
  for (QWidget* w : std::initializer_list<QWidget*>{pwmEdit_, pwmButton_, runButton_, stopButton_})
    w->setEnabled(software_ != 1);
  passwordButton_->setEnabled(software_ > TRk3758Engine::kPasswordAbove);
  // Calibration is the maker's: without the production flag it is covered.
  const bool production = ProductionMode();
  calibrationGroup_->setEnabled(production);
  if (!production) pwmEdit_->setEnabled(false);
  ClearView();
  stateLabel_->setText(Utf8(texts::kRead));
  return true;
}

void Tfm3758::ClearView() {
  list_->clear();
  countLabel_->clear();
  for (QLabel* lamp : {readLamp_, makerLamp_, runLamp_, stopLamp_, tuLamp_}) SetLook(lamp, modules::kLookOff);
  makerLamp_->setToolTip(QString());
}

// For software older than kSetpointsFrom, this shows the not-supported error and returns false,
// and the limits and telecontrol handlers then return.
bool Tfm3758::Supported() {
  if (software_ >= TRk3758Engine::kSetpointsFrom) return true;
  Messages().ShowError(Utf8(texts::kNotSupported));
  return false;
}

// count_ supplies the sensor number to the temperature worker on each pass and to ReadOnce. The
// maker lamp and its tool tip follow byMaker.
void Tfm3758::ShowCount(const TSensorCount& count) {
  count_ = count.count;
  countLabel_->setText(QString::number(count.count));
  SetLook(makerLamp_, count.byMaker ? modules::kLookOn : modules::kLookOff);
  makerLamp_->setToolTip(count.byMaker ? Utf8(texts::kMakerHintPrefix) + QLatin1Char('"') + Utf8(texts::kMaker) +
                                             QLatin1Char('"')
                                       : Utf8(texts::kUserHint));
}

void Tfm3758::ShowLines(const std::vector<std::string>& lines, bool inPlace) {
  // In place, existing rows are overwritten. The list is rebuilt when not in place or when the row
  // count differs; for example, 3 rows and 4 lines clears the list and adds 4.
  if (!inPlace || list_->count() != static_cast<int>(lines.size())) list_->clear();
  for (size_t i = 0; i < lines.size(); ++i) {
    const QString text = Utf8(lines[i]);
    if (static_cast<int>(i) < list_->count()) list_->item(static_cast<int>(i))->setText(text);
    else list_->addItem(text);
  }
}

// --- The periodic worker ("Температура").

void Tfm3758::TemperatureClick() {
  // The same button starts and stops the worker.
  if (temperature_.Running()) {
    StopTemperature();
    return;
  }
  StartTemperature();
}

void Tfm3758::StartTemperature() {
  settings::RoundTemperatureMode.Write(roundCheck_->isChecked() ? 1 : 0);
  // The engine lambda fills this slot. If it stays empty, no count was read and the count label is
  // cleared.
  auto count = std::make_shared<std::optional<TSensorCount>>();
  const TRk3758Engine engine = Engine();
  // An unchecked mode box means addressed reading.
  const bool addressed = !modeCheck_->isChecked();
  RunOperation(
      temperatureButton_,
      [engine, count, addressed](const TEngineContext&) {
        return engine.ReadSensorCountFor(*count, addressed);
      },
      [this, count](const TEngineOutcome& outcome) {
        if (!*count) {
          countLabel_->clear();
          return;
        }
        ShowCount(**count);
        // A count is shown even when the outcome failed, but the worker starts only for an ok
        // outcome with at least one sensor.
        if (!outcome.ok || (*count)->count < 1) return;
        list_->clear();
        SetLook(readLamp_, modules::kLookOn);
        const int period = Period();
        const int32_t channel = Channel();
        const int address = Address();
        // Channel, address, software and period are fixed at start. plain_, rounded_ and count_
        // are read on each pass.
        const int software = software_;
        const bool started = temperature_.Start(
            [this, channel, address, software, period](TWorkerContext& context) {
              const TRk3758Engine engine(channel, address);
              while (!context.Stopped()) {
                const bool plain = plain_, rounded = rounded_;
                const int n = count_;
                const auto readings = plain ? engine.ReadPlain(n) : engine.ReadAddressed(n);
                std::optional<bool> state;
                // The telecontrol state is read only for setpoint-capable software, and only when
                // the pause returns true.
                if (software >= TRk3758Engine::kSetpointsFrom && context.Sleep(kTelecontrolPause))
                  state = engine.ReadTelecontrol();
                // A stop during the reads drops this pass's results instead of posting them.
                if (context.Stopped()) break;
                const bool ok = readings.has_value();
                // Lines are built in the worker with reversed set to true, whereas loop_ passes
                // false.
                const auto lines = ok ? Lines(*readings, rounded, true) : std::vector<std::string>{};
                // Copies of the results go through Post. With no state, the telecontrol lamp is
                // left as it was; false shows the error look rather than off.
                context.Post([this, ok, lines, state, address] {
                  if (ok) ShowLines(lines, true);
                  if (state) SetLook(tuLamp_, *state ? modules::kLookOn : modules::kLookError);
                  if (TMainWindowService* main = MainWindowService()) main->ShowReadStatus(address, ok);
                });
                if (!context.Sleep(period)) break;
              }
            },
            [this] { TemperatureEnded(); });
        // If Start refuses, the running-state labels and activity message are not set.
        if (!started) return;
        if (TMainWindowService* main = MainWindowService()) main->ShowModuleType(IO_RK3758);
        stateLabel_->setText(Utf8(texts::kStop));
        roundCheck_->setEnabled(false);
        Messages().ShowActivity(Utf8(texts::kReadingData));
      });
}

// Runs then at once when the worker is idle. Otherwise it is kept in afterStop_ for
// TemperatureEnded, so it runs only after the worker has ended; a second call before then replaces
// the stored callback.
void Tfm3758::StopTemperature(std::function<void()> then) {
  if (!temperature_.Running()) {
    if (then) then();
    return;
  }
  afterStop_ = std::move(then);
  temperature_.Stop();
}

// End handler given to temperature_.Start. It resets the reading view, then runs any pending
// afterStop_; exchange empties the slot before the call, so a callback that restarts the worker
// finds it clear.
void Tfm3758::TemperatureEnded() {
  Messages().HideActivity();
  roundCheck_->setEnabled(true);
  countLabel_->clear();
  stateLabel_->setText(Utf8(texts::kRead));
  list_->clear();
  SetLook(readLamp_, modules::kLookOff);
  if (TMainWindowService* main = MainWindowService()) {
    main->SetStatusText(TStatusPanel::Devices, QString());
    main->ClearReadStatus();
  }
  if (auto then = std::exchange(afterStop_, {})) then();
}

// One read after an initialisation when the worker was not running.
void Tfm3758::ReadOnce() {
  // The check boxes and count_ are read now. When CheckCapacity fails, no read is made, and the
  // empty lines clear the list.
  const TRk3758Engine engine = Engine();
  const bool plain = modeCheck_->isChecked(), rounded = roundCheck_->isChecked();
  const int n = count_;
  auto lines = std::make_shared<std::vector<std::string>>();
  RunOperation(
      initButton_,
      [engine, plain, rounded, n, lines](const TEngineContext&) {
        TEngineOutcome outcome = TRk3758Engine::CheckCapacity(n, !plain);
        if (!outcome.ok) return outcome;
        const auto readings = plain ? engine.ReadPlain(n) : engine.ReadAddressed(n);
        if (readings) *lines = Lines(*readings, rounded, true);
        return outcome;
      },
      [this, lines](const TEngineOutcome&) { ShowLines(*lines, false); });
}

// --- The older reading loop (the top "Читать").

void Tfm3758::LoopClick() {
  if (loop_.Running()) {
    loop_.Stop();
    return;
  }
  auto count = std::make_shared<std::optional<TSensorCount>>();
  const TRk3758Engine engine = Engine();
  RunOperation(
      ReadButton(),
      [engine, count](const TEngineContext&) {
        // This loop reads addressed, whatever the mode box says.
        return engine.ReadSensorCountFor(*count, true);
      },
      [this, count](const TEngineOutcome& outcome) {
        if (!*count) {
          countLabel_->clear();
          return;
        }
        ShowCount(**count);
        if (!outcome.ok || (*count)->count < 1) return;
        // n is fixed for the whole loop, unlike the temperature worker, which rereads count_ on
        // each pass.
        const int n = (*count)->count;
        const int period = Period();
        const int32_t channel = Channel();
        const int address = Address();
        const bool started = loop_.Start(
            [this, channel, address, n, period](TWorkerContext& context) {
              const TRk3758Engine engine(channel, address);
              // The channel's time-out changes to kLoopTimeout for the life of the loop. It is
              // restored after the loop only when the former value was positive.
              const int32_t previous = comSetTimeOutConstant(channel, TRk3758Engine::kLoopTimeout);
              while (!context.Stopped()) {
                // The read lamp lights for each pass and goes off when that pass's result is
                // posted.
                context.Post([this] { SetLook(readLamp_, modules::kLookOn); });
                const auto readings = engine.ReadAddressed(n);
                const bool ok = readings.has_value();
                // This loop neither rounds nor reverses its lines.
                const auto lines = ok ? Lines(*readings, false, false) : std::vector<std::string>{};
                context.Post([this, ok, lines, address] {
                  if (ok) ShowLines(lines, false);
                  if (TMainWindowService* main = MainWindowService()) main->ShowReadStatus(address, ok);
                  SetLook(readLamp_, modules::kLookOff);
                });
                if (!context.Sleep(period)) break;
              }
              if (previous > 0) comSetTimeOutConstant(channel, previous);
              // Posted after the loop, so the list clears once polling has ended.
              context.Post([this] { list_->clear(); });
            },
            [this] {
              // End handler: restores the button text, turns off the lamp, and clears the main
              // window's read status.
              ReadButton()->setText(Utf8(texts::kRead));
              SetLook(readLamp_, modules::kLookOff);
              if (TMainWindowService* main = MainWindowService()) {
                main->ClearReadStatus();
                main->SetStatusText(TStatusPanel::Devices, QString());
              }
            });
        if (started) ReadButton()->setText(Utf8(texts::kStop));
      });
}

// --- Initialisation, calibration, setpoints, telecontrol, password.

void Tfm3758::InitClick() {
  // A full initialisation on software above kPasswordAbove also asks for a password. Cancelling
  // the confirmation or the password does nothing.
  if (!Messages().Confirm(Utf8(texts::kReallyNeeded), windowTitle())) return;
  const bool full = againCheck_->isChecked();
  std::optional<uint32_t> password;
  if (software_ > TRk3758Engine::kPasswordAbove && full) {
    password = AskPassword();
    if (!password) return;
  }
  // Recorded before stopping, so the worker can be restarted after initialisation.
  const bool wasRunning = temperature_.Running();
  // The steps below run once the worker has ended, or at once when it was idle.
  StopTemperature([this, full, password, wasRunning] {
    Messages().ShowActivity(Utf8(texts::kInitialising));
    list_->clear();
    const TRk3758Engine engine = Engine();
    const int software = software_;
    const bool production = ProductionMode();
    auto count = std::make_shared<std::optional<TSensorCount>>();
    RunOperation(
        initButton_,
        [engine, software, full, production, password, count](const TEngineContext& steps) {
          // Initialise's own result is not used; the outcome comes from the sensor count read
          // afterwards.
          engine.Initialise(software, full, production, password, steps);
          steps.Hide();
          return engine.ReadSensorCount(*count);
        },
        [this, count, wasRunning](const TEngineOutcome&) {
          if (!*count) return;
          ShowCount(**count);
          if ((*count)->count < 1) return;
          // With sensors present, the previous mode resumes: the worker restarts if it ran,
          // otherwise one read is made.
          if (wasRunning) StartTemperature();
          else ReadOnce();
        });
  });
}

// A checksum failure text is only collected here. CalibrateConfirmed shows it as a warning, and
// calibration can still go ahead if confirmed.
void Tfm3758::CalibrateClick() {
  const TRk3758Engine engine = Engine();
  auto failure = std::make_shared<QString>();
  RunOperation(
      calibrateButton_,
      [engine, failure](const TEngineContext&) {
        if (const auto text = engine.ChecksumFailure()) *failure = Utf8(*text);
        return TEngineOutcome{};
      },
      [this, failure](const TEngineOutcome&) { CalibrateConfirmed(*failure); });
}

void Tfm3758::CalibrateConfirmed(const QString& failure) {
  if (!failure.isEmpty())
    Messages().SystemBox(Utf8(texts::kMessageCaption), failure, TBoxButtons::Ok, TBoxIcon::Warning);
  if (!Messages().Confirm(Utf8(texts::kReallyNeeded), windowTitle())) return;
  const auto password = AskPassword();
  if (!password) return;
  const auto typed = Number(referenceEdit_);
  // nullopt from parsing or from CalibrationValue is signalled as bad input, and nothing is sent.
  const auto value = typed ? rk3758::CalibrationValue(*typed) : std::nullopt;
  if (!value) {
    Messages().SignalBadInput();
    return;
  }
  // The edit then shows the typed value rounded by RoundedSixteenth.
  referenceEdit_->setText(NumberText(rk3758::RoundedSixteenth(*typed)));
  // The temperature reading pauses around the calibration.
  const bool wasRunning = temperature_.Running();
  StopTemperature([this, value, password, wasRunning] {
    const TRk3758Engine engine = Engine();
    const int software = software_;
    const int16_t v = *value;
    const uint32_t p = *password;
    RunOperation(
        calibrateButton_,
        [engine, software, v, p](const TEngineContext& steps) {
          // When the first Pause(0) returns false, Calibrate is skipped with a failed outcome. The
          // result of the second Pause is ignored.
          FixedPause(kBeforeCalibration);
          if (!steps.Pause(0)) return TEngineOutcome{}.Fail();
          engine.Calibrate(v, software, p);
          FixedPause(kAfterCalibration);
          steps.Pause(0);
          return TEngineOutcome{};
        },
        [this, wasRunning](const TEngineOutcome&) {
          // The worker is restarted if it ran before, whatever the outcome.
          if (wasRunning) StartTemperature();
        });
  });
}

void Tfm3758::RunClick() {
  const auto typed = Number(pwmEdit_);
  const auto value = typed ? rk3758::PwmValue(*typed) : std::nullopt;
  if (!value) {
    Messages().SignalBadInput();
    return;
  }
  // The edit shows the converted value. The lamps switch before the command is sent and are not
  // reverted by its outcome.
  pwmEdit_->setText(QString::number(*value));
  SetLook(runLamp_, modules::kLookOn);
  SetLook(stopLamp_, modules::kLookOff);
  const TRk3758Engine engine = Engine();
  const uint16_t v = *value;
  RunOperation(runButton_, [engine, v](const TEngineContext&) {
    engine.PwmRun(v);
    return TEngineOutcome{};
  });
}

// Lamps switch before the stop command, as in RunClick.
void Tfm3758::StopClick() {
  SetLook(stopLamp_, modules::kLookOn);
  SetLook(runLamp_, modules::kLookOff);
  const TRk3758Engine engine = Engine();
  RunOperation(stopButton_, [engine](const TEngineContext&) {
    engine.PwmStop();
    return TEngineOutcome{};
  });
}

void Tfm3758::PwmClick() {
  const TRk3758Engine engine = Engine();
  auto value = std::make_shared<std::optional<uint16_t>>();
  RunOperation(
      pwmButton_, [engine, value](const TEngineContext&) { return engine.ReadPwm(*value); },
      [this, value](const TEngineOutcome&) {
        // The label changes only when a value was read.
        if (*value) pwmLabel_->setText(QString::number(**value));
      });
}

void Tfm3758::LimitEdited(QLineEdit* edit, bool upper) {
  const auto typed = Number(edit);
  // Unparsable text is left as typed; otherwise it is replaced with the normalised limit.
  if (!typed) return;
  edit->setText(NumberText(upper ? rk3758::UpperLimit(*typed) : rk3758::LowerLimit(*typed)));
}

void Tfm3758::LimitsSetClick() {
  if (!Supported()) return;
  std::optional<uint32_t> password;
  if (software_ > TRk3758Engine::kPasswordAbove) {
    password = AskPassword();
    if (!password) return;
  }
  // Both edits are normalised and re-parsed, so the block is built from the values shown. If
  // LimitsBlock gives nullopt, nothing is sent.
  LimitEdited(upperEdit_, true);
  LimitEdited(lowerEdit_, false);
  const auto upper = Number(upperEdit_), lower = Number(lowerEdit_);
  const auto block = upper && lower ? rk3758::LimitsBlock(*upper, *lower, sensorEdit_->value()) : std::nullopt;
  if (!block) {
    Messages().SignalBadInput();
    return;
  }
  const TRk3758Engine engine = Engine();
  const int software = software_;
  const auto b = *block;
  RunOperation(limitsSetButton_,
               [engine, b, software, password](const TEngineContext&) { return engine.WriteLimits(b, software, password); });
}

void Tfm3758::LimitsReadClick() {
  if (!Supported()) return;
  const TRk3758Engine engine = Engine();
  auto limits = std::make_shared<std::optional<rk3758::TLimits>>();
  RunOperation(
      limitsReadButton_, [engine, limits](const TEngineContext&) { return engine.ReadLimits(*limits); },
      [this, limits](const TEngineOutcome&) {
        // The edits keep their text when no limits were read.
        if (!*limits) return;
        upperEdit_->setText(NumberText((*limits)->upper));
        lowerEdit_->setText(NumberText((*limits)->lower));
        sensorEdit_->setValue((*limits)->sensor);
      });
}

void Tfm3758::ShowTelecontrol(std::optional<bool> state) {
  // With no state, the lamp is left as it was; false shows the error look rather than off.
  if (state) SetLook(tuLamp_, *state ? modules::kLookOn : modules::kLookError);
}

void Tfm3758::TelecontrolSetClick() {
  if (!Supported()) return;
  const TRk3758Engine engine = Engine();
  const bool on = tuCheck_->isChecked();
  auto state = std::make_shared<std::optional<bool>>();
  RunOperation(
      tuSetButton_, [engine, on, state](const TEngineContext& steps) { return engine.WriteTelecontrol(on, *state, steps); },
      [this, state](const TEngineOutcome&) { ShowTelecontrol(*state); });
}

void Tfm3758::TelecontrolReadClick() {
  if (!Supported()) return;
  const TRk3758Engine engine = Engine();
  auto state = std::make_shared<std::optional<bool>>();
  RunOperation(
      tuReadButton_, [engine, state](const TEngineContext&) { return engine.ReadTelecontrolState(*state); },
      [this, state](const TEngineOutcome&) { ShowTelecontrol(*state); });
}

void Tfm3758::PasswordClick() {
  const auto passwords = AskOldAndNewPassword();
  if (!passwords) return;
  const TRk3758Engine engine = Engine();
  const auto p = *passwords;
  // Cancelling the password dialog sends nothing.
  RunOperation(passwordButton_, [engine, p](const TEngineContext&) { return engine.SetPassword(p.first, p.second); });
}

void Tfm3758::done(int result) {
  // Both loops end (and their hand-overs are drawn) before the base stops
  // the operations; the caller gives the read time-out back afterwards.
  afterStop_ = {};
  if (temperature_.Running()) {
    temperature_.Stop();
    temperature_.Wait();
  }
  if (loop_.Running()) {
    loop_.Stop();
    loop_.Wait();
  }
  // The reading view and status are reset here as well.
  Messages().HideActivity();
  roundCheck_->setEnabled(true);
  countLabel_->clear();
  stateLabel_->setText(Utf8(texts::kRead));
  if (TMainWindowService* main = MainWindowService()) {
    main->SetStatusText(TStatusPanel::Devices, QString());
    main->ClearReadStatus();
  }
  TModuleWindow::done(result);
}

}  // namespace morvell
