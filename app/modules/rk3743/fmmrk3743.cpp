/*
 * Builds the RK3743 module window: identity, telesignal inputs with counters, telecontrol outputs
 * with hold times, eight status lamps, the fixation lamp with the module time, and buttons for the
 * clock, mask, journal and setpoint windows. The cyclic reading comes in through ReadSteppedPass,
 * which runs the engine's pass and returns a show callback that calls Display. Button actions copy
 * channel and address and hand an engine call to RunOperation; the fixed-data read, the journal
 * and the setpoints first stop the cycle with StopCycle and wait for its worker. Display records
 * in fixedShown_ whether fixed data are on screen and leaves the status lamps alone for them.
 */
#include "modules/rk3743/fmmrk3743.h"

#include "config/settings/settingrecords.h"
#include "core/commandtable.h"
#include "core/displayformat.h"
#include "core/modbustime.h"
#include "core/utf8text.h"
#include "core/windowregistry.h"
#include "io4710.h"
#include "modules/modulecontrols.h"
#include "modules/modulelamp.h"
#include "modules/moduletexts.h"
#include "modules/rk3743/fmmconfigrk3743.h"
#include "modules/rk3743/fmmrk3743time.h"
#include "modules/rk3743/rk3743engine.h"
#include "modules/rk3743/rk3743texts.h"
#include "modules/rules/statuslamps.h"
#include "ui/formbuilder.h"
#include "ui/questions.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace morvell {
namespace {

// Sent as the "code" extra when the journals window is opened.
constexpr int kJournalKind = 4;
// The longest date-time text the module time label shows.
constexpr int kDateTimeCapacity = 63;

// Status lamp tooltips, indexed by status bit 0 to 7.
const char* const kStatusHints[8] = {
    rk3743texts::kStatusPowerOff,  rk3743texts::kStatusFlash,    rk3743texts::kStatusFlashCrc,
    rk3743texts::kStatusPacketCrc, rk3743texts::kStatusChannel,  rk3743texts::kStatusOverflow,
    rk3743texts::kStatusJournal,   rk3743texts::kStatusReset,
};

// Look of one bit: bit 3 of 0x08 gives on, bit 2 gives off.
int LookOfBit(uint32_t bits, int bit) { return (bits >> bit) & 1 ? modules::kLookOn : modules::kLookOff; }

// "Выход N1" with the output's number in place of the first's.
QString OutputCaption(int number) {
  QString text = Utf8(rk3743texts::kOutput1);
  // chop(1) drops the caption's last character before the output's number is appended.
  text.chop(1);
  return text + QString::number(number);
}

}  // namespace

TfmRK3743::TfmRK3743(QWidget* parent) : TModuleWindow(IO_RK3743, parent) {
  setObjectName(QStringLiteral("fmRK3743"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(IdentityGroup());

  auto* middle = new QHBoxLayout;
  // GroupGrid returns the group box together with its grid layout.
  const auto [inputs, igrid] = form::GroupGrid(this, Utf8(rk3743texts::kTelesignal), "GroupInputs");
  for (int i = 0; i < modules::kRk3743Inputs; ++i) {
    const auto n = static_cast<size_t>(i);
    inputs_[n] = MakeLamp(QStringLiteral("Input%1").arg(i + 1), inputs);
    counters_[n] = ModuleValue(QStringLiteral("Counter%1").arg(i + 1), inputs);
    // Each input row holds its number, its lamp and its counter, on grid row i.
    form::PlaceRows(igrid, {{new QLabel(QString::number(i + 1), inputs), inputs_[n], counters_[n]}}, i);
  }
  counterReset_ = ModuleButton(QStringLiteral("ButtonCounterReset"), rk3743texts::kCounterReset, inputs);
  // The counter reset goes on the row after the last input and spans the three columns.
  igrid->addWidget(counterReset_, modules::kRk3743Inputs, 0, 1, 3);
  middle->addWidget(inputs);

  const auto [outputs, ogrid] = form::GroupGrid(this, Utf8(rk3743texts::kTelecontrol), "GroupOutputs");
  const char* holdCaptions[] = {rk3743texts::kHold1, rk3743texts::kHold2, rk3743texts::kHold3};
  for (int i = 0; i < modules::kRk3743Outputs; ++i) {
    const auto n = static_cast<size_t>(i);
    outputs_[n] = MakeLamp(QStringLiteral("Output%1").arg(i + 1), outputs);
    outputChecks_[n] = new QCheckBox(OutputCaption(i + 1), outputs);
    outputChecks_[n]->setObjectName(QStringLiteral("CheckOutput%1").arg(i + 1));
    // Each output takes two grid rows, 2i for lamp and check box and 2i+1 for its hold edit, so
    // the set button goes on row 2 × kRk3743Outputs.
    form::PlaceRows(ogrid, {{outputs_[n], outputChecks_[n]}}, 2 * i);
    holdEdits_[n] = ModuleEdit(QStringLiteral("EditHold%1").arg(i + 1), outputs);
    holdEdits_[n]->setText(QStringLiteral("0"));
    form::LabelledRow(ogrid, 2 * i + 1, Utf8(holdCaptions[i]), holdEdits_[n], 1);
  }
  setOutputs_ = ModuleButton(QStringLiteral("ButtonSetOutputs"), rk3743texts::kSetOutputs, outputs);
  ogrid->addWidget(setOutputs_, 2 * modules::kRk3743Outputs, 0, 1, 3);
  middle->addWidget(outputs);

  const auto [status, sgrid] = form::GroupGrid(this, {}, "GroupStatus");
  for (int bit = 0; bit < 8; ++bit) {
    const auto n = static_cast<size_t>(bit);
    status_[n] = MakeLamp(QStringLiteral("StatusLamp%1").arg(bit), status);
    status_[n]->setToolTip(Utf8(kStatusHints[bit]));
    sgrid->addWidget(status_[n], 0, bit);
  }
  // This module's status reset is command 89 of its own.
  statusReset_ = ModuleButton(QStringLiteral("ButtonReset"), moduletexts::kReset, status, moduletexts::kResetHint);
  sgrid->addWidget(statusReset_, 1, 0, 1, 8);
  middle->addWidget(status);
  layout->addLayout(middle);

  auto* timeRow = new QHBoxLayout;
  fixedLamp_ = MakeLamp(QStringLiteral("LampFixed"), this);
  timeRow->addWidget(fixedLamp_);
  moduleTime_ = ModuleValue(QStringLiteral("LabelModuleTime"), this, 260);
  timeRow->addWidget(moduleTime_, 1);
  layout->addLayout(timeRow);

  fix_ = ModuleButton(QStringLiteral("ButtonFix"), rk3743texts::kFix, this);
  fixedData_ = ModuleButton(QStringLiteral("ButtonFixedData"), rk3743texts::kFixedData, this);
  time_ = ModuleButton(QStringLiteral("ButtonTime"), rk3743texts::kTime, this);
  config_ = ModuleButton(QStringLiteral("ButtonConfig"), rk3743texts::kConfiguration, this);
  journal_ = ModuleButton(QStringLiteral("ButtonJournal"), rk3743texts::kJournal, this);
  setpoints_ = ModuleButton(QStringLiteral("ButtonSetpoints"), rk3743texts::kSetpoints, this);
  auto* exit = ModuleButton(QStringLiteral("ButtonExit"), rk3743texts::kExit, this);
  auto* buttons = new QGridLayout;
  // Two rows of four buttons, the base window's read button first.
  form::PlaceRows(buttons, {{ReadButton(), fix_, fixedData_, time_}, {config_, journal_, setpoints_, exit}});
  layout->addLayout(buttons);

  connect(setOutputs_, &QPushButton::clicked, this, &TfmRK3743::SetOutputsClick);
  // Fixation and status reset are single engine calls that do not use the step context.
  connect(fix_, &QPushButton::clicked, this, [this] {
    const int32_t channel = Channel();
    const int address = Address();
    RunOperation(fix_, [channel, address](const TEngineContext&) { return TRk3743Engine(channel, address).Fix(); });
  });
  connect(statusReset_, &QPushButton::clicked, this, [this] {
    const int32_t channel = Channel();
    const int address = Address();
    RunOperation(statusReset_, [channel, address](const TEngineContext&) {
      return TRk3743Engine(channel, address).ResetStatus();
    });
  });
  connect(fixedData_, &QPushButton::clicked, this, &TfmRK3743::FixedDataClick);
  connect(counterReset_, &QPushButton::clicked, this, &TfmRK3743::CounterResetClick);
  connect(time_, &QPushButton::clicked, this, [this] { OpenDialog("TfmRK3743Time"); });
  connect(config_, &QPushButton::clicked, this, [this] { OpenDialog("TfmConfigRK3743"); });
  connect(journal_, &QPushButton::clicked, this, &TfmRK3743::OpenJournal);
  connect(setpoints_, &QPushButton::clicked, this, &TfmRK3743::OpenSetpoints);
  connect(exit, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

// Turns every lamp off and empties counters and time; fixedShown_ is reset because nothing is
// shown any more.
void TfmRK3743::ClearData() {
  for (QLabel* l : inputs_) SetLook(l, modules::kLookOff);
  for (QLabel* l : outputs_) SetLook(l, modules::kLookOff);
  for (QLabel* l : status_) SetLook(l, modules::kLookOff);
  for (QLabel* l : counters_) l->clear();
  SetLook(fixedLamp_, modules::kLookOff);
  moduleTime_->clear();
  fixedShown_ = false;
}

// The pass data are copied into the show callback, so the display uses its own copy; a pass
// without data gives no callback, and pauseMs carries the engine's pause to the cycle.
TModuleWindow::TPass TfmRK3743::ReadSteppedPass(const TEngineContext& steps) {
  const TRk3743Pass pass = TRk3743Engine(Channel(), Address()).ReadPass(steps);
  TPass out;
  out.ok = pass.ok;
  out.pauseMs = pass.pauseAfter;
  if (pass.data) out.show = [this, data = *pass.data] { Display(data, false); };
  return out;
}

void TfmRK3743::Display(const modules::TRk3743Data& data, bool fixed) {
  fixedShown_ = fixed;
  SetLook(fixedLamp_, fixed ? modules::kLookOn : modules::kLookOff);
  for (int i = 0; i < modules::kRk3743Inputs; ++i) {
    SetLook(inputs_[size_t(i)], LookOfBit(data.inputs, i));
    counters_[size_t(i)]->setText(QString::number(data.counters[size_t(i)]));
  }
  for (int i = 0; i < modules::kRk3743Outputs; ++i) SetLook(outputs_[size_t(i)], LookOfBit(data.outputs, i));
  // The fixed data carry no status byte: the lamps keep what they show.
  if (!fixed)
    for (int bit = 0; bit < 8; ++bit) SetLook(status_[size_t(bit)], LookOfBit(data.status, bit));
  // The time bytes are unpacked as Modbus time; a text that LongDateTimeMs does not return within
  // kDateTimeCapacity leaves the label empty.
  TSystemTime time = UnpackModbusTime(data.time.data());
  moduleTime_->setText(LongDateTimeMs(time, kDateTimeCapacity).value_or(QString()));
}

void TfmRK3743::StopCycle() {
  // No-op when no cycle runs; otherwise asks it to stop and blocks until its worker ends, so the
  // following operation does not run alongside the cycle's requests.
  if (!Reading()) return;
  StopReading(true);
  ReadingWorker().Wait();
}

void TfmRK3743::SetOutputsClick() {
  std::array<bool, modules::kRk3743Outputs> on{};
  std::array<uint16_t, modules::kRk3743Outputs> hold{};
  for (size_t i = 0; i < on.size(); ++i) {
    on[i] = outputChecks_[i]->isChecked();
    bool number = false;
    // Hold text that does not parse counts as 0; the value is then limited by TruncatedField to 0
    // to kRk3743HoldMax before it narrows to uint16_t.
    const double typed = holdEdits_[i]->text().trimmed().toDouble(&number);
    hold[i] = static_cast<uint16_t>(TruncatedField(number ? typed : 0, 0, modules::kRk3743HoldMax));
  }
  const int32_t channel = Channel();
  const int address = Address();
  RunOperation(setOutputs_, [channel, address, on, hold](const TEngineContext& steps) {
    return TRk3743Engine(channel, address).SetOutputs(on, hold, steps);
  });
}

void TfmRK3743::FixedDataClick() {
  // The cycle is stopped first so no later pass replaces the fixed data once they are shown.
  StopCycle();
  const int32_t channel = Channel();
  const int address = Address();
  // Buffer shared between the engine call and the done callback; it is shown, as fixed data, only
  // when the read succeeded.
  auto data = std::make_shared<modules::TRk3743Data>();
  RunOperation(fixedData_, [channel, address, data](const TEngineContext&) {
    return TRk3743Engine(channel, address).ReadFixed(*data);
  }, [this, data](const TEngineOutcome& outcome) {
    if (outcome.ok) Display(*data, true);
  });
}

void TfmRK3743::CounterResetClick() {
  const auto password = AskPassword();
  // A cancelled password sends nothing; otherwise its value goes to ClearCounters.
  if (!password) return;
  const int32_t channel = Channel();
  const int address = Address();
  const uint32_t value = *password;
  RunOperation(counterReset_, [channel, address, value](const TEngineContext&) {
    return TRk3743Engine(channel, address).ClearCounters(value);
  });
}

void TfmRK3743::OpenDialog(const char* className) {
  const QString name = QLatin1String(className);
  // The name is looked up first as the clock window and then as the mask window; any other name
  // does nothing, and ShowConfig's result is ignored.
  if (auto* clock = Windows().Find<TfmRK3743Time>(name)) clock->ShowClock(Channel(), Address());
  else if (auto* masks = Windows().Find<TfmConfigRK3743>(name)) masks->ShowConfig(Channel(), Address());
}

void TfmRK3743::OpenJournal() {
  // Stops the cycle, then opens the journals window for this module's channel, address and setting
  // identity, with kJournalKind as "code".
  StopCycle();
  TOpenRequest request;
  request.channel = Channel();
  request.address = Address();
  request.identity = settings::ModuleSettingIdentity();
  request.extra.insert(QStringLiteral("code"), kJournalKind);
  Windows().Open(CommandName(TCommand::Journals), request);
}

void TfmRK3743::OpenSetpoints() {
  StopCycle();
  TOpenRequest request;
  request.channel = Channel();
  request.address = Address();
  request.identity = settings::ModuleSettingIdentity();
  // newWindow asks the setpoints window to open anew; the cycle was stopped before.
  request.extra.insert(QStringLiteral("newWindow"), true);
  Windows().Open(CommandName(TCommand::ButtonSetpoints), request);
}

}  // namespace morvell
