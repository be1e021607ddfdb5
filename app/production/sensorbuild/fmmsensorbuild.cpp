#include "production/sensorbuild/fmmsensorbuild.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QPushButton>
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
#include "core/settingkeys.h"
#include "core/utf8text.h"
#include "core/windowregistry.h"
#include "devices/speedtests.h"
#include "production/coefficienteditor/coefficientdevice.h"
#include "production/coefficienteditor/fmmk.h"
#include "production/productiontexts.h"
#include "production/rtc/fmmcalibratorrtc.h"
#include "production/rtc/rtccalibration.h"
#include "production/service/checksumcheck.h"
#include "production/workplace/buildstages.h"
#include "production/workplace/buildtexts.h"
#include "production/workplace/standclient.h"
#include "ui/formbuilder.h"
#include "ui/placement.h"
#include "ui/questions.h"
#include "ui/questiontexts.h"

namespace morvell {
namespace {

using namespace buildtexts;

constexpr int kPassed = 5, kFailed = 6, kNotDone = 7;
constexpr int kSettleMs = 10000;      // the stand's current settling
constexpr int kEventPassOk = static_cast<int>(TBuildEvent::PassOk);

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

// The address typed into the address dialog, 0..FE, or nothing.
std::optional<int> AskBuildAddress(const char* caption, int offered) {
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

QString Format(const char* pattern, double value) { return QString::asprintf(pattern, value); }

bool IsModel(const TSensorType& id, std::initializer_list<int> variants, bool or517) {
  if (or517 && Is517Model(&id, 0)) return true;
  if (id.model != IO_MODEL_4710) return false;
  return std::find(variants.begin(), variants.end(), id.variant) != variants.end();
}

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

TfmSensorBuild::TfmSensorBuild(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TfmSensorBuild"));
  setWindowTitle(Utf8(kCaption));
  setToolTip(Utf8(kHint));
  KeepPlaced(this, TPlacement::BelowButtons);
  auto* layout = new QVBoxLayout(this);

  // The preparation steps: an "Ok" button and an indicator each.
  const auto [steps, grid] = form::GroupGrid(this, Utf8(kBridge), nullptr);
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
  int row = 0;
  for (const auto& r : rows) {
    auto* b = Button(steps, r.button, kOk, r.hint);
    stepButtons_ << b;
    grid->addWidget(b, row, 0);
    grid->addWidget(new QLabel(QLatin1String(r.button).mid(3), steps), row, 1);
    if (r.indicator) {
      *r.field = Label(steps, r.indicator, QStringLiteral("●"));
      indicators_ << *r.field;
      grid->addWidget(*r.field, row, 2);
    }
    ++row;
  }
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
  for (int i = 1; i < 10; ++i) {
    const auto body = bodies[i];
    const bool identity = needsIdentity[i];
    connect(stepButtons_[i], &QPushButton::clicked, this, [this, body, identity] { RunStep(identity, body); });
  }
  connect(autoSwitch_, &QCheckBox::clicked, this, [this] { AutoSwitchClick(); });
  connect(passOk_, &QPushButton::clicked, this, [this] { BuildPassOKClick(); });
  connect(setD1_, &QPushButton::clicked, this, [this] { ApplyStage(stage_, static_cast<int>(TBuildEvent::ChooseRange1)); });
  connect(setD2_, &QPushButton::clicked, this, [this] {
    if (Divisor() == 0) {
      Messages().ShowError(Utf8(kDivisorZero));
      return;
    }
    ApplyStage(stage_, static_cast<int>(TBuildEvent::ChooseRange2));
  });
  connect(setPhase_, &QPushButton::clicked, this, [this] {
    if (HasPhaseTuning(identity_)) ApplyStage(stage_, static_cast<int>(TBuildEvent::ChoosePhase));
  });
  connect(view_, &QPushButton::clicked, this, [this] { ButonVideoKClick(); });
  connect(restore_, &QPushButton::clicked, this, [this] { RestoreSaveKClick(); });
  connect(next_, &QPushButton::clicked, this, [this] { NextSensorClick(); });
  connect(exit_, &QPushButton::clicked, this, [this] {
    Messages().HideActivity();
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
  const QSignalBlocker block(passCountEdit_);
  passCountEdit_->setValue(settings::ePassCount.Read());
  QDialog::showEvent(event);
}

bool TfmSensorBuild::Open(int32_t channel) {
  Initialise(channel);
  exec();
  return true;
}

void TfmSensorBuild::Initialise(int32_t channel) {
  ResetView();
  {
    const QSignalBlocker block(divisor_);
    divisor_->setValue(settings::DivisorD2.Read());
  }
  passCount_ = settings::BuildPass.Read();
  passPause_ = settings::BuildSleep.Read();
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
  return label ? label->property("look").toInt() : 0;
}

void TfmSensorBuild::SetLook(QLabel* indicator, int look) {
  indicator->setProperty("look", look);
  indicator->setStyleSheet(QStringLiteral("color: %1").arg(QLatin1String(LookColour(look))));
}

int TfmSensorBuild::Divisor() const { return divisor_->value(); }

void TfmSensorBuild::SetBusy(bool busy) {
  busy_ = busy;
  if (!busy) emit Idle();
}

// --- the step buttons' discipline --------------------------------------------

bool TfmSensorBuild::BeginStep() {
  if (!controlsEnabled_ || busy_) return false;
  controlsEnabled_ = false;
  busy_ = true;
  SetStepButtons(false);
  return true;
}

void TfmSensorBuild::EndStep() {
  Messages().HideActivity();
  SetStepButtons(true);
  QTimer::singleShot(800, this, [this] { controlsEnabled_ = true; });
  SetBusy(false);
}

void TfmSensorBuild::RunStep(bool needsIdentity, std::function<void(TDone)> body) {
  if (!BeginStep()) return;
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
    SetRangeButtons(stage_);
  } else {
    for (QPushButton* b : {setD1_, setD2_, setPhase_}) b->setEnabled(false);
  }
  autoSwitch_->setEnabled(on);
}

// --- the worker -------------------------------------------------------------------

void TfmSensorBuild::Run(TJob job, TDone done) {
  const int32_t channel = channel_;
  auto outcome = std::make_shared<TBuildStepOutcome>();
  const bool started = worker_.Start(
      [job, channel, outcome](TWorkerContext& context) {
        TEngineContext steps = WorkerEngineContext(context);
        steps.activity = [](const QString& text) { Messages().ShowActivity(text); };
        steps.hideActivity = {};
        const TSensorBuildSteps engine(channel, steps);
        try {
          *outcome = job(engine, context);
        } catch (const std::exception& e) {
          *outcome = {false, {}};
          Messages().ShowException(QString::fromUtf8(e.what()));
        }
      },
      [this, outcome, done] {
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
  if (!started && done) done(false);
}

void TfmSensorBuild::CheckAddress(TDone done) {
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
          addressLabel_->setText(QStringLiteral("%1").arg(address_, 2, 16, QLatin1Char('0')).toUpper());
          if (!identityRead_) {
            identity_ = **read;
            ShowIdentity();
          }
        } else {
          MsgNoAnswer(address_);
        }
        done(addressKnown_);
      });
}

void TfmSensorBuild::ShowIdentity() {
  SetLook(dType_, kPassed);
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
  if (identityRead_) return done(true);
  const int address = address_;
  auto read = std::make_shared<std::optional<TSensorType>>();
  auto job = [address, read](const TSensorBuildSteps& steps, TWorkerContext&) {
    *read = steps.ReadIdentity(address);
    return TBuildStepOutcome{};
  };
  auto apply = [this, read](bool) {
    if (!*read) return false;
    identity_ = **read;
    ShowIdentity();
    return true;
  };
  Run(job, [this, job, apply, done](bool ok) {
    if (apply(ok)) return done(true);
    // Once more after the typing step.
    StepType([this, job, apply, done](bool) { Run(job, [apply, done](bool again) { done(apply(again)); }); });
  });
}

// --- the steps --------------------------------------------------------------------

void TfmSensorBuild::StepAddress(TDone done) {
  const auto address = AskBuildAddress(questiontexts::kNewAddressCaption, LastAddress());
  if (!address) return done(false);
  const int next = *address;
  Run(
      [next](const TSensorBuildSteps& steps, TWorkerContext&) {
        if (steps.ChangeAddress(next)) return TBuildStepOutcome{};
        return TBuildStepOutcome{false, Utf8(kAddressNotSet)};
      },
      [this, next, done](bool ok) {
        if (ok) {
          address_ = next;
          addressKnown_ = true;
          addressLabel_->setText(QStringLiteral("%1").arg(next, 2, 16, QLatin1Char('0')).toUpper());
        }
        SetLook(dAddress_, ok ? kPassed : kFailed);
        done(ok);
      });
}

void TfmSensorBuild::StepType(TDone done) {
  TOpenRequest request;
  request.channel = channel_;
  request.address = address_;
  const bool written = Windows().Open(QStringLiteral("SetSerialNumber"), request);
  SetLook(dType_, written ? kPassed : kFailed);
  const int address = address_;
  auto read = std::make_shared<std::optional<TSensorType>>();
  auto code = std::make_shared<int>(TCheckCalcCRC::kNoType);
  Run(
      [written, address, read, code](const TSensorBuildSteps& steps, TWorkerContext& context) {
        if (written) *read = steps.ReadIdentity(address);
        if (!WorkerEngineContext(context).Pause(300)) return TBuildStepOutcome{false, {}};
        *code = steps.Checksum(address);
        return TBuildStepOutcome{};
      },
      [this, written, read, code, done](bool) {
        if (*read) {
          identity_ = **read;
          ShowIdentity();
        }
        if (*code == TCheckCalcCRC::kOk)
          SetLook(dCalcCRC_, kPassed);
        else if (*code != TCheckCalcCRC::kUnsupported)
          SetLook(dCalcCRC_, kFailed);
        done(written);
      });
}

void TfmSensorBuild::StepStartCoefficients(TDone done) {
  if (startDone_) return done(true);
  const int address = address_;
  auto fresh = std::make_shared<TCoefficientBlock>();
  auto restore = std::make_shared<TCoefficientBlock>();
  auto identity = std::make_shared<TSensorType>(identity_);
  Run(
      [address, fresh, restore, identity](const TSensorBuildSteps& steps, TWorkerContext& context) {
        auto outcome = steps.StartCoefficients(address, *fresh, *restore, *identity);
        WorkerEngineContext(context).Pause(200);
        return outcome;
      },
      [this, fresh, restore, identity, done](bool ok) {
        identity_ = *identity;
        newBlock_ = *fresh;
        restoreBlock_ = *restore;
        startDone_ = ok;
        SetLook(dK_, ok ? kPassed : kFailed);
        done(ok);
      });
}

void TfmSensorBuild::RunLampStep(QLabel* lamp, TJob job, TDone done) {
  Run(std::move(job), [this, lamp, done](bool ok) {
    SetLook(lamp, ok ? kPassed : kFailed);
    done(ok);
  });
}

void TfmSensorBuild::RunIdentityStep(QLabel* lamp, TIdentityStep step, bool readIfUnknown, TDone done) {
  const int address = address_;
  auto identity = std::make_shared<std::optional<TSensorType>>();
  if (identityRead_ || !readIfUnknown) *identity = identity_;
  RunLampStep(
      lamp,
      [address, identity, step, readIfUnknown](const TSensorBuildSteps& steps, TWorkerContext& context) {
        if (!*identity) *identity = steps.ReadIdentity(address);
        if (!*identity) return TBuildStepOutcome{false, TextNoAnswer(address)};
        auto outcome = (steps.*step)(address, **identity);
        if (readIfUnknown) WorkerEngineContext(context).Pause(200);
        return outcome;
      },
      std::move(done));
}

void TfmSensorBuild::StepPasswords(TDone done) {
  RunIdentityStep(dPassword_, &TSensorBuildSteps::Passwords, true, std::move(done));
}

void TfmSensorBuild::StepSetpoints(TDone done) {
  RunIdentityStep(dStatus_, &TSensorBuildSteps::Setpoints, true, std::move(done));
}

void TfmSensorBuild::StepTariff(TDone done) {
  const int address = address_;
  RunLampStep(
      dTZ_, [address](const TSensorBuildSteps& steps, TWorkerContext&) { return steps.OneTariff(address); },
      std::move(done));
}

void TfmSensorBuild::StepClock(TDone done) {
  RunIdentityStep(dTime_, &TSensorBuildSteps::Clock, false, std::move(done));
}

void TfmSensorBuild::StepJournals(TDone done) {
  RunIdentityStep(dMagazine_, &TSensorBuildSteps::Journals, false, std::move(done));
}

void TfmSensorBuild::StepConfig(TDone done) {
  RunIdentityStep(dConfig_, &TSensorBuildSteps::DefaultConfig, false, std::move(done));
}

void TfmSensorBuild::StepCalibration(TDone done) {
  if (!IsModel(identity_, {0x17, 0x18, 0x05}, false)) {
    Messages().ShowError(QString::asprintf(servicetexts::kModelNotSupported, identity_.model, identity_.variant));
    return done(false);
  }
  if (RtcCalibrationForm(identity_) != TRtcForm::RateBytes) {
    auto* calibrator = Windows().Find<TfmCalibratorRTC>(QStringLiteral("TfmCalibratorRTC"));
    std::unique_ptr<TfmCalibratorRTC> own;
    if (!calibrator) {
      own = std::make_unique<TfmCalibratorRTC>(this);
      calibrator = own.get();
    }
    return done(calibrator->OpenAutomatic(channel_, address_));
  }
  // The rate bytes: the editors until "Ok" or "Esc".
  SetAllButtons(false);
  ShowRateEditors(true);
  pendingRates_ = std::move(done);
}

void TfmSensorBuild::ShowRateEditors(bool on) {
  for (QWidget* w : std::initializer_list<QWidget*>{firstRate_, secondRate_, rateOk_, rateEsc_}) w->setVisible(on);
  rateOk_->setEnabled(on);
  rateEsc_->setEnabled(on);
}

void TfmSensorBuild::RateOkClick() {
  const int address = address_;
  const auto first = static_cast<uint8_t>(firstRate_->value());
  const auto second = static_cast<uint8_t>(secondRate_->value());
  rateOk_->setEnabled(false);
  rateEsc_->setEnabled(false);
  const int32_t channel = channel_;
  Run(
      [channel, address, first, second](const TSensorBuildSteps&, TWorkerContext&) {
        switch (WriteCalibrationRates(channel, address, first, second)) {
          case TRatesResult::Ok:
            return TBuildStepOutcome{};
          case TRatesResult::WriteFailed:
            return TBuildStepOutcome{false, Utf8(servicetexts::kRatesWriteFailed)};
          case TRatesResult::ReadFailed:
            return TBuildStepOutcome{false, Utf8(servicetexts::kRatesReadFailed)};
          case TRatesResult::Differ:
            break;
        }
        return TBuildStepOutcome{false, Utf8(servicetexts::kRatesDiffer)};
      },
      [this](bool ok) {
        rateOk_->setEnabled(true);
        rateEsc_->setEnabled(true);
        if (!ok) return;  // the editors stay for another try or "Esc"
        ShowRateEditors(false);
        SetAllButtons(true);
        SetStepButtons(false);  // the step ends through its own discipline
        if (pendingRates_) std::exchange(pendingRates_, {})(true);
      });
}

void TfmSensorBuild::RateEscClick() {
  ShowRateEditors(false);
  SetAllButtons(true);
  SetStepButtons(false);
  if (pendingRates_) std::exchange(pendingRates_, {})(false);
}

// --- the automatic preparation ---------------------------------------------------

void TfmSensorBuild::AutoSwitchClick() {
  if (!autoSwitch_->isChecked() || busy_) return;
  ResetView();
  if (Divisor() == 0) {
    Messages().ShowError(Utf8(kDivisorZero));
    return;
  }
  busy_ = true;
  autoRunning_ = true;
  SetAllButtons(false);
  StepAddress([this](bool ok) {
    if (!ok) return AutoEnd(false);
    ReadIdentity([this](bool read) {
      if (!read) return AutoEnd(false);
      StepType([this](bool) {
        if (!identityRead_) return AutoEnd(false);
        AutoSteps(0);
      });
    });
  });
}

void TfmSensorBuild::AutoSteps(int from) {
  const TSensorType& id = identity_;
  std::vector<std::function<void(TDone)>> steps = {
      [this](TDone d) { StepStartCoefficients(d); },
      [this](TDone d) { StepPasswords(d); },
      [this](TDone d) { StepSetpoints(d); },
  };
  if (IsModel(id, {0x17, 0x05, 0x18}, true)) steps.push_back([this](TDone d) { StepClock(d); });
  if (IsModel(id, {0x17, 0x18}, false)) steps.push_back([this](TDone d) { StepTariff(d); });
  if (IsModel(id, {0x17, 0x05, 0x18}, true)) steps.push_back([this](TDone d) { StepJournals(d); });
  steps.push_back([this](TDone d) { StepConfig(d); });
  if (from < static_cast<int>(steps.size())) {
    steps[static_cast<size_t>(from)]([this, from](bool) { AutoSteps(from + 1); });
    return;
  }
  // The speeds the device works at; it and the port end at the starting speed.
  TestDeviceSpeeds(channel_, address_, false, !IsModel(id, {0x18, 0x05}, false));
  if (*stop_) return AutoEnd(false);
  AutoEnd(true);
}

void TfmSensorBuild::AutoEnd(bool ready) {
  autoRunning_ = false;
  autoSwitch_->setChecked(false);
  Messages().HideActivity();
  busy_ = false;
  SetAllButtons(true);
  if (ready && !*stop_)
    BuildPassOKClick();  // the device is ready for its first pass
  else
    emit Idle();
}

// --- the passes -------------------------------------------------------------------

TPassSettings TfmSensorBuild::PassSettings() {
  const int count = passCountEdit_->value();
  passCount_ = count != 0 ? count : 20;
  progress_->setMaximum(passCount_);
  return StoredPassSettings(passCount_, passPause_);
}

void TfmSensorBuild::PassEnd() {
  Messages().HideActivity();
  SetAllButtons(true);
  SetBusy(false);
}

void TfmSensorBuild::BuildPassOKClick() {
  if (busy_) return;
  if (Divisor() == 0) {
    Messages().ShowError(Utf8(kDivisorZero));
    return;
  }
  busy_ = true;
  CheckAddress([this](bool ok) {
    if (!ok) return PassEnd();
    ReadIdentity([this](bool read) {
      if (!read) return PassEnd();
      auto go = [this] {
        const bool tuning = HasPhaseTuning(identity_);
        setD1_->setEnabled(true);
        setD2_->setEnabled(true);
        setPhase_->setEnabled(tuning);
        RunPendingStage();
      };
      if (startDone_) return go();
      StepStartCoefficients([go](bool) { go(); });
    });
  });
}

void TfmSensorBuild::RunPendingStage() {
  const int32_t channel = channel_;
  const int address = address_;
  if (stage_ == kStageRead) {
    auto block = std::make_shared<TCoefficientBlock>();
    Run(
        [channel, address, block](const TSensorBuildSteps&, TWorkerContext&) {
          if (!ReadCoefficientBlock(channel, address, *block)) return TBuildStepOutcome{false, Utf8(kCannotReadK)};
          if (std::all_of(block->begin(), block->end(), [](uint8_t b) { return b == 0; }))
            return TBuildStepOutcome{false, Utf8(kZeroK)};
          return TBuildStepOutcome{};
        },
        [this, block](bool ok) {
          if (ok) {
            newBlock_ = *block;
            ApplyStage(kStageRead, static_cast<int>(TBuildEvent::CoefficientsRead));
          }
          PassEnd();
        });
    return;
  }
  const int stage = stage_;
  const TBuildPassKind kind = stage == kStageRange1   ? TBuildPassKind::Range1
                              : stage == kStageRange2 ? TBuildPassKind::Range2
                                                      : TBuildPassKind::Phase;
  if (kind == TBuildPassKind::Range2) passCopy_ = newBlock_;
  const TPassSettings settings = PassSettings();
  const TSensorType identity = identity_;
  const int divisor = Divisor();
  const TCoefficientBlock block = newBlock_;
  auto stop = stop_;
  auto result = std::make_shared<TBuildPassResult>();
  SetAllButtons(false);
  Run(
      [this, channel, address, identity, settings, kind, divisor, block, stop, result](const TSensorBuildSteps&,
                                                                                      TWorkerContext& context) {
        if (!WorkerEngineContext(context).Pause(300)) return TBuildStepOutcome{false, {}};
        TBuildPassCalls calls;
        calls.progress = [this, &context](int reading, double current) {
          context.Post([this, reading, current] { Progress(reading, current); });
        };
        calls.activity = [](const QString& text) { Messages().ShowActivity(text); };
        calls.question = [this, &context](const QString& text) { context.Post([this, text] { ask_->setText(text); }); };
        *result = RunBuildPass(channel, address, identity, settings, kind, divisor, block, *stop, calls);
        WorkerEngineContext(context).Pause(300);
        return TBuildStepOutcome{result->ok, {}};
      },
      [this, stage, kind, result](bool) {
        for (const QString& m : result->messages) Messages().ShowError(m);
        setCurrentLabel_->setStyleSheet({});
        if (!result->startTestPassed) {
          ApplyStage(stage, static_cast<int>(TBuildEvent::StartTestFailed));
          return PassEnd();
        }
        if (result->block) newBlock_ = *result->block;
        if (result->ok) {
          if (kind == TBuildPassKind::Range2)
            restoreBlock_ = newBlock_;
          else
            passCopy_ = newBlock_;
          ClearPassLabels();
          autoSwitch_->setChecked(false);
          ApplyStage(stage, kEventPassOk);
        } else if (result->blockLost) {
          ApplyStage(stage, static_cast<int>(TBuildEvent::StartTestFailed));  // from reading the block again
        } else {
          ApplyStage(stage, static_cast<int>(TBuildEvent::PassFailed));
        }
        PassEnd();
      });
}

void TfmSensorBuild::ApplyStage(int stage, int event) {
  const TStageStep step = NextStage(stage, static_cast<TBuildEvent>(event), HasPhaseTuning(identity_));
  stage_ = step.stage;
  SetPrompt(step.prompt);
  if (step.buttons) SetRangeButtons(*step.buttons);
  if (step.range) SetRange(*step.range);
}

void TfmSensorBuild::SetPrompt(int prompt) {
  const TPromptTexts texts = PromptTexts(prompt);
  ask_->setText(Utf8(texts.question));
  passOk_->setToolTip(Utf8(texts.hint));
  passOk_->setText(Utf8(texts.caption));
}

void TfmSensorBuild::SetRange(int range) {
  range_ = range;
  const double current = RangeCurrent(identity_.inputCurrent, range, Divisor());
  *setCurrent_ = current;
  setCurrentLabel_->setText(Format("%1.1f", current));
  rangeLabel_->setText(QString::number(range));
  Messages().ShowActivity(Format(kSetCurrent, current));
}

void TfmSensorBuild::SetRangeButtons(int stage) {
  const TRangeButtons b = RangeButtons(stage, HasPhaseTuning(identity_));
  setD1_->setEnabled(b.range1);
  setD2_->setEnabled(b.range2);
  setPhase_->setEnabled(b.phase);
}

void TfmSensorBuild::ClearPassLabels() {
  rangeLabel_->clear();
  setCurrentLabel_->clear();
  tickCount_->clear();
  progress_->setValue(0);
  Messages().HideActivity();
}

void TfmSensorBuild::Progress(int reading, double current) {
  progress_->setValue(std::min(reading, progress_->maximum()));
  tickCount_->setText(QString::asprintf("%03d", reading));
  setCurrentLabel_->setText(Format("%1.3f", current));
  const bool off = CurrentOutOfTolerance(*setCurrent_, current);
  setCurrentLabel_->setProperty("outOfTolerance", off);
  setCurrentLabel_->setStyleSheet(off ? QStringLiteral("color: red") : QStringLiteral("color: black"));
  if (off) QApplication::beep();
}

// --- "Вернуть", "Просмотр", "Следующий" ------------------------------------------

void TfmSensorBuild::RestoreSaveKClick() {
  if (busy_) return;
  busy_ = true;
  SetAllButtons(false);
  const int32_t channel = channel_;
  const int address = address_;
  const TCoefficientBlock block = restoreBlock_;
  Run(
      [channel, address, block](const TSensorBuildSteps&, TWorkerContext& context) {
        WorkerEngineContext(context).Pause(300);
        Messages().ShowActivity(Utf8(kRestoring));
        const auto failure = WriteAndVerifyCoefficients(channel, address, block);
        if (failure) return TBuildStepOutcome{false, *failure};
        return TBuildStepOutcome{};
      },
      [this, block](bool ok) {
        if (ok) newBlock_ = block;
        PassEnd();
      });
}

void TfmSensorBuild::ButonVideoKClick() {
  auto* window = Windows().Find<TfmK>(QStringLiteral("TfmK"));
  std::unique_ptr<TfmK> own;
  if (!window) {
    own = std::make_unique<TfmK>(this);
    window = own.get();
  }
  window->View(channel_, address_, newBlock_, passCopy_);
}

void TfmSensorBuild::NextSensorClick() {
  if (busy_) return;
  autoSwitch_->setChecked(false);
  Initialise(channel_);
}

// --- the two ranges with the stand server ----------------------------------------

void TfmSensorBuild::BuildAllPass() {
  if (busy_) return;
  busy_ = true;
  SetAllButtons(false);
  // The device first: the stand is asked for its nominal current.
  CheckAddress([this](bool ok) {
    if (!ok) return PassEnd();
    ReadIdentity([this](bool read) {
      if (!read) return PassEnd();
      struct TAllPass {
        bool startWritten = false;
        TCoefficientBlock fresh{}, restore{};
        TSensorType identity{};
        std::optional<TBuildPassResult> range1, range2;
      };
      auto state = std::make_shared<TAllPass>();
      state->identity = identity_;
      const int32_t channel = channel_;
      const int address = address_;
      const bool startDone = startDone_;
      const TCoefficientBlock block = newBlock_;
      const TPassSettings settings = PassSettings();
      const int divisor = Divisor();
      const std::string name = settings::BuildExchangePipe.Read().toStdString();
      auto stop = stop_;
      auto current = setCurrent_;
      SetPrompt(kPromptRange1);
      SetRange(1);
      Run(
          [this, state, channel, address, startDone, block, settings, divisor, name, stop, current](
              const TSensorBuildSteps& steps, TWorkerContext& context) {
            TStandClient stand([stop] { return stop->load(); });  // released on every way out
            if (!stand.Connect(name)) return TBuildStepOutcome{false, Utf8(kServerNotFound)};
            const double nominal = state->identity.inputCurrent;
            if (!stand.Exchange(StandRequestFor(RangeCurrent(nominal, 1, divisor))))
              return TBuildStepOutcome{false, *stop ? QString() : Utf8(kServerSilent)};
            if (!WorkerEngineContext(context).Pause(kSettleMs)) return TBuildStepOutcome{false, {}};
            TCoefficientBlock working = block;
            if (!startDone) {
              const auto outcome = steps.StartCoefficients(address, state->fresh, state->restore, state->identity);
              if (!outcome.ok) return outcome;
              state->startWritten = true;
              working = state->fresh;
            }
            TBuildPassCalls calls;
            calls.progress = [this, &context](int reading, double a) {
              context.Post([this, reading, a] { Progress(reading, a); });
            };
            calls.activity = [](const QString& text) { Messages().ShowActivity(text); };
            calls.question = [this, &context](const QString& text) { context.Post([this, text] { ask_->setText(text); }); };
            state->range1 = RunBuildPass(channel, address, state->identity, settings, TBuildPassKind::Range1, divisor,
                                         working, *stop, calls);
            if (!state->range1->ok || *stop) return TBuildStepOutcome{false, {}};
            working = *state->range1->block;
            context.Post([this, working] {
              passCopy_ = working;
              SetPrompt(kPromptRange2);
              SetRange(2);
            });
            *current = RangeCurrent(nominal, 2, divisor);
            if (!stand.Exchange(StandRequestFor(RangeCurrent(nominal, 2, divisor))))
              return TBuildStepOutcome{false, *stop ? QString() : Utf8(kServerSilent)};
            if (!WorkerEngineContext(context).Pause(kSettleMs)) return TBuildStepOutcome{false, {}};
            state->range2 = RunBuildPass(channel, address, state->identity, settings, TBuildPassKind::Range2, divisor,
                                         working, *stop, calls);
            return TBuildStepOutcome{state->range2->ok, {}};
          },
          [this, state](bool) {
            if (state->startWritten) {
              identity_ = state->identity;
              newBlock_ = state->fresh;
              restoreBlock_ = state->restore;
              startDone_ = true;
              SetLook(dK_, kPassed);
            }
            for (const auto* pass : {&state->range1, &state->range2}) {
              if (!*pass) continue;
              for (const QString& m : (*pass)->messages) Messages().ShowError(m);
              if ((*pass)->block) newBlock_ = *(*pass)->block;
            }
            if (state->range1 && state->range1->ok) passCopy_ = *state->range1->block;
            if (state->range2 && state->range2->ok) {
              restoreBlock_ = newBlock_;
              ClearPassLabels();
            }
            setCurrentLabel_->setStyleSheet({});
            stage_ = kStageRead;
            SetPrompt(kPromptReady);
            PassEnd();
          });
    });
  });
}

void RegisterSensorBuildWindow(TWindowRegistry& registry) {
  // Created for the run and destroyed after it, not kept.
  registry.RegisterCommand(CommandName(TCommand::Build4710), [&registry](const TOpenRequest& r) {
    TfmSensorBuild window(registry.MainWindow());
    return window.Open(r.channel);
  }, TCommandOpening{TBeforeOpen::Nothing, TReadingAround::Paused});
}

}  // namespace morvell
