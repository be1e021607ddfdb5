/*
 * Runs a modal window that takes a sensor through its build: a column of step buttons with
 * indicators, a panel showing the identity read from the device, and pass controls. Every step
 * button goes through BeginStep and EndStep. RunStep puts an address check and, for some steps, an
 * identity read ahead of the step body. Device work goes through Run, which starts a job on
 * worker_ with a TSensorBuildSteps engine for the current channel and hands the outcome to a
 * completion callback. The flag behind stop_ is set by reject and the destructor, cleared by
 * Initialise, and checked whenever a job completes.
 */
#include "production/sensorbuild/fmmsensorbuild.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

#include "core/commandtable.h"
#include "core/enginecontext.h"
#include "core/inputcheck.h"
#include "core/messages.h"
#include "core/messageservice.h"
#include "core/utf8text.h"
#include "core/windowregistry.h"
#include "production/productiontexts.h"
#include "production/rtc/fmmcalibratorrtc.h"
#include "production/sensorbuild/sensorbuildwindowparts.h"
#include "production/workplace/buildstages.h"
#include "production/workplace/buildtexts.h"
#include "ui/formbuilder.h"
#include "ui/placement.h"
#include "ui/questions.h"
#include "ui/questiontexts.h"

namespace morvell {

using namespace buildtexts;
using namespace sensorbuild;

namespace {

// Any look other than passed or failed shows gray, including the not-done look that ResetView
// sets.
const char* LookColour(int look) {
  switch (look) {
    case kPassed:
      return "green";
    case kFailed:
      return "red";
    default:
      return "gray";
  }
}

// The object name is what Look and findChild search by; a null hint leaves the button with no
// tooltip.
QPushButton* Button(QWidget* parent, const char* name, const char* caption, const char* hint = nullptr) {
  auto* b = new QPushButton(Utf8(caption), parent);
  b->setObjectName(QLatin1String(name));
  if (hint) b->setToolTip(Utf8(hint));
  return b;
}

QLabel* Label(QWidget* parent, const char* name, const QString& text = {}) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(QLatin1String(name));
  return l;
}

}  // namespace

// Offers the address in upper-case hex, so 26 shows as "1A". A cancelled question yields nothing.
// A parsed value that is negative or above 0xFE shows an error and also yields nothing. An
// accepted address is stored, so the next question offers it.
std::optional<int> sensorbuild::AskBuildAddress(const char* caption, int offered) {
  TTextQuestion q;
  q.caption = Utf8(caption);
  q.label = Utf8(questiontexts::kAddressLabel);
  q.initialText = QString::number(offered, 16).toUpper();
  q.inputKind = kInputHex;
  const auto text = Messages().AskText(q);
  if (!text) return std::nullopt;
  const int address = ParseAddressText(*text);
  if (address < 0 || address > 0xFE) {
    MsgBadAddressInput();
    return std::nullopt;
  }
  SetLastAddress(address);
  return address;
}

TfmSensorBuild::TfmSensorBuild(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TfmSensorBuild"));
  setWindowTitle(Utf8(kCaption));
  setToolTip(Utf8(kHint));
  KeepPlaced(this, TPlacement::BelowButtons);
  auto* layout = new QVBoxLayout(this);

  // The preparation steps: an "Ok" button and an indicator each.
  const auto [steps, grid] = form::GroupGrid(this, Utf8(kBridge), nullptr);
  // Each row holds a button name, an optional hint, an indicator name and the member that receives
  // the indicator. A row with a null indicator gets no indicator.
  struct TStepRow {
    const char* button;
    const char* hint;
    const char* indicator;
    QLabel** field;
  } const rows[] = {
      {"RunAddress", kRunAddressHint, "dAddress", &dAddress_},
      {"RunType", kRunTypeHint, "dType", &dType_},
      {"RunK", kRunKHint, "dK", &dK_},
      {"RunPassword", kRunPasswordHint, "dPassword", &dPassword_},
      {"RunStatus", kRunStatusHint, "dStatus", &dStatus_},
      {"RunTZ", nullptr, "dTZ", &dTZ_},
      {"RunTime", nullptr, "dTime", &dTime_},
      {"RunMagazine", nullptr, "dMagazine", &dMagazine_},
      {"RunRTCCalibration", nullptr, nullptr, nullptr},
      {"RunConfig", kRunConfigHint, "dConfig", &dConfig_},
  };
  // The row index equals the button's index in stepButtons_, which the bodies and needsIdentity
  // arrays below rely on.
  int row = 0;
  for (const auto& r : rows) {
    auto* b = Button(steps, r.button, kOk, r.hint);
    stepButtons_ << b;
    grid->addWidget(b, row, 0);
    // mid(3) drops the "Run" prefix, so "RunAddress" is captioned "Address".
    grid->addWidget(new QLabel(QLatin1String(r.button).mid(3), steps), row, 1);
    if (r.indicator) {
      *r.field = Label(steps, r.indicator, QStringLiteral("●"));
      indicators_ << *r.field;
      grid->addWidget(*r.field, row, 2);
    }
    ++row;
  }
  // The CRC indicator has no button of its own and takes the row after the last step, row 10.
  dCalcCRC_ = Label(steps, "dCalcCRC", QStringLiteral("●"));
  indicators_ << dCalcCRC_;
  grid->addWidget(new QLabel(QStringLiteral("CRC"), steps), row, 1);
  grid->addWidget(dCalcCRC_, row, 2);
  layout->addWidget(steps);

  // The device under adjustment.
  const auto [device, deviceRow] = form::GroupRow(this, Utf8(kChart), nullptr);
  addressLabel_ = Label(device, "LabelBuildAddress");
  version_ = Label(device, "SensorVersion");
  revision_ = Label(device, "SensorRevision");
  nominalCurrent_ = Label(device, "LabelNominalCurrent");
  nominalVoltage_ = Label(device, "LabelNominalVoltage");
  serial_ = Label(device, "LabelSerialNumber");
  phases_ = Label(device, "LabelPhaseCount");
  form::PlaceRow(deviceRow, {addressLabel_, version_, revision_, nominalCurrent_, nominalVoltage_, serial_, phases_});
  layout->addWidget(device);

  // The passes.
  const auto [passes, passGrid] = form::GroupGrid(this, Utf8(kStarter), nullptr);
  autoSwitch_ = new QCheckBox(passes);
  autoSwitch_->setObjectName(QStringLiteral("AutoSwitch"));
  autoSwitch_->setToolTip(Utf8(kAutoHint));
  auto* hand = new QCheckBox(passes);
  hand->setObjectName(QStringLiteral("HandBuildCheckBox"));
  ask_ = Label(passes, "LabelAsk");
  passOk_ = Button(passes, "BuildPassOK", kButton0, kPassHint);
  setD1_ = Button(passes, "SetD1", kD1);
  setD2_ = Button(passes, "SetD2", kD2, kD2Hint);
  setPhase_ = Button(passes, "SetPhaseTuning", kPhase);
  view_ = Button(passes, "ButonVideoK", kView, kViewHint);
  restore_ = Button(passes, "RestoreSaveK", kRestore, kRestoreHint);
  next_ = Button(passes, "NextSensor", kNext);
  exit_ = Button(passes, "BuildExit", kExit);
  allPass_ = new QPushButton(QStringLiteral("Стенд: диапазоны 1 и 2"), passes);
  allPass_->setObjectName(QStringLiteral("BuildAllPassButton"));
  setCurrentLabel_ = Label(passes, "LabelSetCurrent");
  rangeLabel_ = Label(passes, "LabelBuildRange");
  tickCount_ = Label(passes, "TickCount");
  progress_ = new QProgressBar(passes);
  progress_->setObjectName(QStringLiteral("BuildProgress"));
  divisor_ = form::RangeSpin(passes, "DivisorD2", 0, 1000);
  passCountEdit_ = form::RangeSpin(passes, "ePassCount", 0, 100000);
  firstRate_ = form::RangeSpin(passes, "FirstCalibrationRate", 0, 255);
  secondRate_ = form::RangeSpin(passes, "SecondCalibarationRate", 0, 255);
  rateOk_ = Button(passes, "CallibrationRateBtn", servicetexts::kRatesOk);
  rateEsc_ = Button(passes, "EscCallibrationBtn", servicetexts::kRatesEsc);
  rtsSet_ = Button(passes, "RTSSet", kOk);
  rtsExit_ = Button(passes, "RTSExit", servicetexts::kRatesEsc);
  rtsSet_->hide();
  rtsExit_->hide();
  form::PlaceRows(passGrid, {{autoSwitch_, hand}});
  passGrid->addWidget(ask_, 1, 0, 1, 2);
  passGrid->addWidget(passOk_, 1, 2);
  form::PlaceRows(passGrid, {{setD1_, setD2_, setPhase_}, {rangeLabel_, setCurrentLabel_, tickCount_}}, 2);
  passGrid->addWidget(progress_, 4, 0, 1, 3);
  form::PlaceRows(passGrid,
            {{divisor_, passCountEdit_},
             {firstRate_, secondRate_},
             {rateOk_, rateEsc_, rtsSet_, rtsExit_},
             {view_, restore_, allPass_},
             {next_, nullptr, exit_}},
            5);
  layout->addWidget(passes);
  ShowRateEditors(false);

  // The step handlers.
  connect(stepButtons_[0], &QPushButton::clicked, this, [this] {
    if (!BeginStep()) return;
    StepAddress([this](bool) { EndStep(); });
  });
  // Index 0 is empty because the address button is wired above, so the loop below starts at 1.
  const std::function<void(TDone)> bodies[] = {
      {},
      [this](TDone d) { StepType(d); },
      [this](TDone d) { StepStartCoefficients(d); },
      [this](TDone d) { StepPasswords(d); },
      [this](TDone d) { StepSetpoints(d); },
      [this](TDone d) { StepTariff(d); },
      [this](TDone d) { StepClock(d); },
      [this](TDone d) { StepJournals(d); },
      [this](TDone d) { StepCalibration(d); },
      [this](TDone d) { StepConfig(d); },
  };
  // † the steps that need the identity read.
  const bool needsIdentity[] = {false, false, true, false, false, true, true, true, true, true};
  // Each lambda captures its own copy of the body and flag; for example, button 6 (the clock step)
  // reads the identity before StepClock.
  for (int i = 1; i < 10; ++i) {
    const auto body = bodies[i];
    const bool identity = needsIdentity[i];
    connect(stepButtons_[i], &QPushButton::clicked, this, [this, body, identity] { RunStep(identity, body); });
  }
  connect(autoSwitch_, &QCheckBox::clicked, this, [this] { AutoSwitchClick(); });
  connect(passOk_, &QPushButton::clicked, this, [this] { BuildPassOKClick(); });
  connect(setD1_, &QPushButton::clicked, this, [this] { ApplyStage(stage_, static_cast<int>(TBuildEvent::ChooseRange1)); });
  connect(setD2_, &QPushButton::clicked, this, [this] {
    // Range 2 is refused while the divisor is 0.
    if (Divisor() == 0) {
      Messages().ShowError(Utf8(kDivisorZero));
      return;
    }
    ApplyStage(stage_, static_cast<int>(TBuildEvent::ChooseRange2));
  });
  connect(setPhase_, &QPushButton::clicked, this, [this] {
    // The click does nothing unless the identity held in identity_ has phase tuning.
    if (HasPhaseTuning(identity_)) ApplyStage(stage_, static_cast<int>(TBuildEvent::ChoosePhase));
  });
  connect(view_, &QPushButton::clicked, this, [this] { ButonVideoKClick(); });
  connect(restore_, &QPushButton::clicked, this, [this] { RestoreSaveKClick(); });
  connect(next_, &QPushButton::clicked, this, [this] { NextSensorClick(); });
  connect(exit_, &QPushButton::clicked, this, [this] {
    Messages().HideActivity();
    // reject stops the worker and waits for it before the window closes.
    reject();
  });
  connect(allPass_, &QPushButton::clicked, this, [this] { BuildAllPass(); });
  connect(rateOk_, &QPushButton::clicked, this, [this] { RateOkClick(); });
  connect(rateEsc_, &QPushButton::clicked, this, [this] { RateEscClick(); });
  auto storeDivisor = [this] { settings::DivisorD2.Write(divisor_->value()); };
  auto storePassCount = [this] { settings::ePassCount.Write(passCountEdit_->value()); };
  connect(divisor_, &QSpinBox::valueChanged, this, storeDivisor);
  connect(firstRate_, &QSpinBox::valueChanged, this, storeDivisor);
  connect(passCountEdit_, &QSpinBox::valueChanged, this, storePassCount);
  connect(secondRate_, &QSpinBox::valueChanged, this, storePassCount);
}

TfmSensorBuild::~TfmSensorBuild() {
  *stop_ = true;
  worker_.StopAndJoin();
}

void TfmSensorBuild::showEvent(QShowEvent* event) {
  // The blocker keeps the loaded value from triggering the handler that writes it back to
  // settings.
  const QSignalBlocker block(passCountEdit_);
  passCountEdit_->setValue(settings::ePassCount.Read());
  QDialog::showEvent(event);
}

// Always returns true, after the modal exec ends.
bool TfmSensorBuild::Open(int32_t channel) {
  Initialise(channel);
  exec();
  return true;
}

void TfmSensorBuild::Initialise(int32_t channel) {
  ResetView();
  {
    // Blocked so the stored divisor is not written back while it loads.
    const QSignalBlocker block(divisor_);
    divisor_->setValue(settings::DivisorD2.Read());
  }
  passCount_ = settings::BuildPass.Read();
  passPause_ = settings::BuildSleep.Read();
  // The clamp keeps the progress maximum at least 1 when the stored pass count is 0 or negative.
  progress_->setMaximum(std::max(1, passCount_));
  *stop_ = false;
  busy_ = false;
  autoRunning_ = false;
  pendingRates_ = nullptr;  // a step left open by closing ends with the window
  ShowRateEditors(false);
  stage_ = kStageRead;
  SetPrompt(kPromptReady);
  SetStepButtons(true);
  SetAllButtons(true);
  controlsEnabled_ = true;
  channel_ = channel;
  SetRangeButtons(kStageRead);
}

// Forgetting the address and identity makes the next step ask for the address and read the device
// again.
void TfmSensorBuild::ResetView() {
  for (QLabel* l : {addressLabel_, version_, revision_, nominalCurrent_, nominalVoltage_, serial_, phases_,
                    setCurrentLabel_, rangeLabel_, tickCount_})
    l->clear();
  progress_->setValue(0);
  for (QLabel* l : indicators_) SetLook(l, kNotDone);
  addressKnown_ = false;
  identityRead_ = false;
  startDone_ = false;
}

void TfmSensorBuild::reject() {
  *stop_ = true;
  // A stop ends a step or pass within a second; the stand is released on its way out.
  if (worker_.Running()) worker_.Wait(this);
  Messages().HideActivity();
  QDialog::reject();
}

int TfmSensorBuild::Look(const char* indicator) const {
  auto* label = findChild<QLabel*>(QLatin1String(indicator));
  // Returns 0 when no label has that name.
  return label ? label->property("look").toInt() : 0;
}

void TfmSensorBuild::SetLook(QLabel* indicator, int look) {
  // The look is kept as a property so that Look can read it back; the style sheet only colours the
  // dot.
  indicator->setProperty("look", look);
  indicator->setStyleSheet(QStringLiteral("color: %1").arg(QLatin1String(LookColour(look))));
}

int TfmSensorBuild::Divisor() const { return divisor_->value(); }

void TfmSensorBuild::SetBusy(bool busy) {
  busy_ = busy;
  // Idle is emitted only when work ends, not when it starts.
  if (!busy) emit Idle();
}

// --- the step buttons' discipline --------------------------------------------

bool TfmSensorBuild::BeginStep() {
  // Refuses while a step or job is busy and during the 800 ms after each step, which absorbs a
  // double click.
  if (!controlsEnabled_ || busy_) return false;
  controlsEnabled_ = false;
  busy_ = true;
  SetStepButtons(false);
  return true;
}

void TfmSensorBuild::EndStep() {
  Messages().HideActivity();
  SetStepButtons(true);
  // The step buttons come back at once, but BeginStep refuses them until this timer restores
  // controlsEnabled_.
  QTimer::singleShot(800, this, [this] { controlsEnabled_ = true; });
  SetBusy(false);
}

void TfmSensorBuild::RunStep(bool needsIdentity, std::function<void(TDone)> body) {
  if (!BeginStep()) return;
  // Every path that fails before the body ends the step here. Once the body runs, it receives
  // EndStep as its done.
  CheckAddress([this, needsIdentity, body](bool ok) {
    if (!ok) return EndStep();
    if (!needsIdentity) return body([this](bool) { EndStep(); });
    ReadIdentity([this, body](bool read) {
      if (!read) return EndStep();
      body([this](bool) { EndStep(); });
    });
  });
}

void TfmSensorBuild::SetStepButtons(bool on) {
  for (QPushButton* b : stepButtons_) b->setEnabled(on);
}

void TfmSensorBuild::SetAllButtons(bool on) {
  SetStepButtons(on);
  for (QPushButton* b : {passOk_, view_, restore_, next_, exit_, allPass_}) b->setEnabled(on);
  if (on) {
    // Turning on hands the range buttons to SetRangeButtons for the current stage rather than
    // enabling all three.
    SetRangeButtons(stage_);
  } else {
    for (QPushButton* b : {setD1_, setD2_, setPhase_}) b->setEnabled(false);
  }
  autoSwitch_->setEnabled(on);
}

// --- the worker -------------------------------------------------------------------

void TfmSensorBuild::Run(TJob job, TDone done) {
  // The channel is copied so the job never reads the member. outcome is shared between the job,
  // which fills it, and the completion, which reads it.
  const int32_t channel = channel_;
  auto outcome = std::make_shared<TBuildStepOutcome>();
  const bool started = worker_.Start(
      [job, channel, outcome](TWorkerContext& context) {
        TEngineContext steps = WorkerEngineContext(context);
        steps.activity = [](const QString& text) { Messages().ShowActivity(text); };
        // Hiding the activity is left to EndStep and reject.
        steps.hideActivity = {};
        const TSensorBuildSteps engine(channel, steps);
        // An exception becomes a failed outcome with an empty message, so only the exception text
        // is shown and done receives false.
        try {
          *outcome = job(engine, context);
        } catch (const std::exception& e) {
          *outcome = {false, {}};
          Messages().ShowException(QString::fromUtf8(e.what()));
        }
      },
      [this, outcome, done] {
        // After a stop, done is never called, so the step's own EndStep never runs; the busy state
        // is reset here instead.
        if (*stop_) {  // closed meanwhile: nothing goes on
          busy_ = false;
          controlsEnabled_ = true;
          autoRunning_ = false;
          emit Idle();
          return;
        }
        if (!outcome->message.isEmpty()) Messages().ShowError(outcome->message);
        if (done) done(outcome->ok);
      });
  // If the worker does not start, done gets false at once, so the step still ends.
  if (!started && done) done(false);
}

void TfmSensorBuild::CheckAddress(TDone done) {
  // The address is asked for only once; later steps reuse address_ until ResetView clears it.
  if (!addressKnown_) {
    const auto address = AskBuildAddress(questiontexts::kAddressCaption, LastAddress());
    if (address) {
      address_ = *address;
      addressKnown_ = true;
    }
  }
  if (!addressKnown_) return done(false);
  const int address = address_;
  auto read = std::make_shared<std::optional<TSensorType>>();
  Run(
      [address, read](const TSensorBuildSteps& steps, TWorkerContext&) {
        *read = steps.ReadIdentity(address);
        return TBuildStepOutcome{};
      },
      [this, read, done](bool) {
        if (*read) {
          // Shown as at least two upper-case hex digits, so 5 becomes "05".
          addressLabel_->setText(QStringLiteral("%1").arg(address_, 2, 16, QLatin1Char('0')).toUpper());
          // Only the first successful read fills identity_; later checks just confirm that the
          // device answers.
          if (!identityRead_) {
            identity_ = **read;
            ShowIdentity();
          }
        } else {
          MsgNoAnswer(address_);
        }
        // done receives whether an address is known, not whether the device answered.
        done(addressKnown_);
      });
}

void TfmSensorBuild::ShowIdentity() {
  SetLook(dType_, kPassed);
  // Model 0x4710 with variant 0x17 shows as "4710 17"; the variant is padded to two digits.
  version_->setText(QStringLiteral("%1 %2")
                        .arg(identity_.model, 0, 16)
                        .arg(identity_.variant, 2, 16, QLatin1Char('0'))
                        .toUpper());
  revision_->setText(QStringLiteral("%1.%2").arg(identity_.inputType, 0, 16).arg(identity_.supplyKind, 0, 16).toUpper());
  nominalCurrent_->setText(QString::number(identity_.inputCurrent));
  nominalVoltage_->setText(QString::number(identity_.inputVoltage));
  serial_->setText(QString::number(identity_.serial));
  phases_->setText(QString::number(identity_.phaseCount));
  identityRead_ = true;
}

void TfmSensorBuild::ReadIdentity(TDone done) {
  // An identity that was already read answers at once, without starting a worker job.
  if (identityRead_) return done(true);
  const int address = address_;
  auto read = std::make_shared<std::optional<TSensorType>>();
  auto job = [address, read](const TSensorBuildSteps& steps, TWorkerContext&) {
    *read = steps.ReadIdentity(address);
    return TBuildStepOutcome{};
  };
  // Success is judged by whether the read produced a value; the worker's flag is ignored.
  auto apply = [this, read](bool) {
    if (!*read) return false;
    identity_ = **read;
    ShowIdentity();
    return true;
  };
  Run(job, [this, job, apply, done](bool ok) {
    // On a failed read, the typing step runs and the read is tried once more. The second result
    // goes to done, with no further retry.
    if (apply(ok)) return done(true);
    // Once more after the typing step.
    StepType([this, job, apply, done](bool) { Run(job, [apply, done](bool again) { done(apply(again)); }); });
  });
}

void RegisterSensorBuildWindow(TWindowRegistry& registry) {
  // Created for the run and destroyed after it, not kept.
  registry.RegisterCommand(CommandName(TCommand::Build4710), [&registry](const TOpenRequest& r) {
    // Each request builds a fresh window on the main window and runs it modally; its destructor
    // stops the worker when the call returns.
    TfmSensorBuild window(registry.MainWindow());
    return window.Open(r.channel);
  }, TCommandOpening{.reading = TReadingAround::Paused});
}

}  // namespace morvell
