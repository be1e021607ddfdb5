/*
 * Builds the older setpoint window and drives TSetpointEngine through the worker. Opening binds
 * the engine to the device, enables only the parts the identity has, reads and waits for the
 * worker, fills the fields and only then shows the window; a failed read shows its message and
 * nothing opens. Read (F3) and Write (F2) go through Run, which greys both buttons for the
 * sequence. Writing asks the password, lets the engine correct the edited values and shows them
 * before sending. The command sends newer models to the TfmmSettingTC editor, and this window is
 * created for each opening.
 */
#include "config/fmmustavki.h"

#include "config/fmmholdtime.h"
#include "config/fmmmsettingtc.h"
#include "config/setpointtexts.h"
#include "core/commandtable.h"
#include "core/messages.h"
#include "core/messageservice.h"
#include "core/utf8text.h"
#include "core/windowregistry.h"
#include "devices/devicechoice.h"
#include "ui/numberfields.h"
#include "ui/placement.h"
#include "ui/questions.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <memory>

namespace morvell {
namespace {

// The object-name suffix and the caption of one mask check box.
struct TControl {
  const char* name;  // after "TU<n>"
  const char* caption;
};
// Mask A bits 0..6 and mask B bits 0..7 of an output.
constexpr TControl kMaskA[7] = {{"CurrentCheckBox", "Imax"},      {"MaxVoltageCheckBox", "Umax"},
                                {"MinVoltageCheckBox", "Umin"},   {"PowerActiveCheckBox", "P"},
                                {"PowerReactiveCheckBox", "Q"},   {"MaxInAnalogCheckBox", "A1max"},
                                {"MinInAnalogCheckBox", "A1min"}};
// Entry b of each table is bit b of its mask: Fill ticks box b from bit b, and Edited sets bit b
// from box b.
constexpr TControl kMaskB[8] = {{"MaxInAnalog2CheckBox", "A2max"}, {"MinInAnalog2CheckBox", "A2min"},
                                {"TC1CheckBox", "\xD0\xA2\xD0\xA1" "1"}, {"TC2CheckBox", "\xD0\xA2\xD0\xA1" "2"},
                                {"TC3CheckBox", "\xD0\xA2\xD0\xA1" "3"}, {"TC4CheckBox", "\xD0\xA2\xD0\xA1" "4"},
                                {"TC5CheckBox", "\xD0\xA2\xD0\xA1" "5"}, {"TC6CheckBox", "\xD0\xA2\xD0\xA1" "6"}};
// One group caption per output, indexed like outputs_.
constexpr const char* kOutputCaptions[kSetpointOutputs] = {setpointtexts::kOutput1, setpointtexts::kOutput2,
                                                           setpointtexts::kOutput3, setpointtexts::kOutput4};

// A quantity field: no range of its own, the engine takes it into its code's.
QDoubleSpinBox* Quantity(const char* name, QWidget* parent) {
  auto* field = new QDoubleSpinBox(parent);
  field->setObjectName(QLatin1String(name));
  // The range only has to be wide enough that the spin box itself never clamps a typed quantity;
  // correction is the engine's Take.
  field->setRange(-1e9, 1e9);
  field->setDecimals(kSetpointShownDecimals);
  return field;
}

// The device asked for "Уставки": the newer models take the setpoint editor.
bool AskSetpointDevice(TOpenRequest& request) {
  // Without an identified device nothing opens. The device counts as newer when any of the four
  // model checks returns 1, and only then does the command open TfmmSettingTC.
  if (!AskIdentifiedDevice(request)) return false;
  const TSensorType& identity = *request.identity;
  const bool newer = Is4710Model18(&identity, 0) == 1 || Is4710Model05(&identity, 0) == 1 ||
                     Is4710Model06(&identity, 0) == 1 || Is517Model(&identity, 0) == 1;
  request.extra.insert(QStringLiteral("newWindow"), newer);
  return true;
}

}  // namespace

TfmUstavki::TfmUstavki(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("fmUstavki"));
  setWindowTitle(Utf8(setpointtexts::kCaption));
  setToolTip(Utf8(setpointtexts::kHint));
  auto* layout = new QVBoxLayout(this);

  auto* quantities = new QGridLayout;
  maxCurrent_ = Quantity("MaxCurrentEdit", this);
  maxVoltage_ = Quantity("VoltageMaxEdit", this);
  minVoltage_ = Quantity("VoltageMinEdit", this);
  powerActive_ = Quantity("PowerActiveEdit", this);
  powerReactive_ = Quantity("PowerReactiveEdit", this);
  analog1Max_ = Quantity("MaxInAnalogEdit", this);
  analog1Min_ = Quantity("MinInAnalogEdit", this);
  analog2Max_ = Quantity("MaxInAnalogEdit2", this);
  analog2Min_ = Quantity("MinInAnalogEdit2", this);
  const std::pair<QString, QDoubleSpinBox*> rows[] = {
      {Utf8(setpointtexts::kMaxCurrent) + QStringLiteral(", A"), maxCurrent_},
      {QStringLiteral("Umax, V"), maxVoltage_},
      {QStringLiteral("Umin, V"), minVoltage_},
      {QStringLiteral("P, W"), powerActive_},
      {QStringLiteral("Q, W"), powerReactive_},
      {QStringLiteral("A1max, mA"), analog1Max_},
      {QStringLiteral("A1min, mA"), analog1Min_},
      {QStringLiteral("A2max, mA"), analog2Max_},
      {QStringLiteral("A2min, mA"), analog2Min_},
  };
  int row = 0;
  for (const auto& [caption, field] : rows) {
    auto* label = new QLabel(caption, this);
    // Rows from index 5 on are the analog rows, so analogLabels_ holds A1max, A1min, A2max and
    // A2min in that order; EnableForDevice and the names below rely on it.
    if (row >= 5) analogLabels_[row - 5] = label;
    // Five rows per column pair: index 7 (A2max) goes to row 2, label in column 2 and field in
    // column 3.
    quantities->addWidget(label, row % 5, (row / 5) * 2);
    quantities->addWidget(field, row % 5, (row / 5) * 2 + 1);
    ++row;
  }
  analogLabels_[2]->setObjectName(QStringLiteral("MaxInAnalogLabel2"));
  analogLabels_[3]->setObjectName(QStringLiteral("MinInAnalogLabel2"));
  layout->addLayout(quantities);

  auto* outputsRow = new QHBoxLayout;
  for (int o = 0; o < kSetpointOutputs; ++o) {
    TOutputControls& c = outputs_[o];
    // Every control of an output is named with this prefix, for example TU2CurrentCheckBox.
    const QString prefix = QStringLiteral("TU%1").arg(o + 1);
    c.group = new QGroupBox(Utf8(kOutputCaptions[o]), this);
    c.group->setObjectName(prefix + QStringLiteral("GroupBox"));
    auto* grid = new QGridLayout(c.group);
    for (int b = 0; b < 7; ++b) {
      c.maskA[b] = new QCheckBox(QString::fromUtf8(kMaskA[b].caption), c.group);
      c.maskA[b]->setObjectName(prefix + QLatin1String(kMaskA[b].name));
      grid->addWidget(c.maskA[b], b, 0);
    }
    for (int b = 0; b < 8; ++b) {
      c.maskB[b] = new QCheckBox(QString::fromUtf8(kMaskB[b].caption), c.group);
      c.maskB[b]->setObjectName(prefix + QLatin1String(kMaskB[b].name));
      grid->addWidget(c.maskB[b], b, 1);
    }
    // Mask B fills rows 0..7 of column 1, so the hold time takes rows 8 and 9 across both columns.
    grid->addWidget(new QLabel(Utf8(setpointtexts::kHoldTime), c.group), 8, 0, 1, 2);
    c.holdTime = new QDoubleSpinBox(c.group);
    c.holdTime->setObjectName(prefix + QStringLiteral("TimeOffEdit"));
    c.holdTime->setDecimals(0);
    KeepInByte(c.holdTime);
    grid->addWidget(c.holdTime, 9, 0, 1, 2);
    outputsRow->addWidget(c.group);
  }
  layout->addLayout(outputsRow);

  auto* buttons = new QHBoxLayout;
  getButton_ = new QPushButton(Utf8(setpointtexts::kReadButton), this);
  getButton_->setObjectName(QStringLiteral("GetButton"));
  getButton_->setToolTip(Utf8(setpointtexts::kReadHint));
  setButton_ = new QPushButton(Utf8(setpointtexts::kWriteButton), this);
  setButton_->setObjectName(QStringLiteral("SetButton"));
  setButton_->setToolTip(Utf8(setpointtexts::kWriteHint));
  viewButton_ = new QPushButton(Utf8(setpointtexts::kViewButton), this);
  viewButton_->setObjectName(QStringLiteral("ViewButton"));
  for (auto* b : {getButton_, setButton_, viewButton_}) {
    // Auto-default is off so Enter does not start a read or a write.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  layout->addLayout(buttons);
  connect(getButton_, &QPushButton::clicked, this, &TfmUstavki::GetButtonClick);
  connect(setButton_, &QPushButton::clicked, this, &TfmUstavki::SetButtonClick);
  connect(viewButton_, &QPushButton::clicked, this, &TfmUstavki::ViewButtonClick);
  // F3 and F2 without Shift, Ctrl or Alt; Escape closes the dialog.
  auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
  // The shortcuts check the buttons' enabled state, so F3 or F2 during a sequence does nothing.
  connect(f3, &QShortcut::activated, this, [this] {
    if (getButton_->isEnabled()) GetButtonClick();
  });
  auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
  connect(f2, &QShortcut::activated, this, [this] {
    if (setButton_->isEnabled()) SetButtonClick();
  });
}

void TfmUstavki::showEvent(QShowEvent* event) {
  // Placed from the point PlacementPoint gives for the main window's frame, shifted one pixel
  // right and fifty down; with no main window the position is left as it is.
  if (QWidget* main = Windows().MainWindow())
    move(PlacementPoint(TPlacement::MainOrigin, main->frameGeometry(), width()) + QPoint(1, 50));
  QDialog::showEvent(event);
}

void TfmUstavki::EnableForDevice() {
  const TSensorType& id = engine_.Identity();
  // Output 4 is usable only when the device has exactly four telecontrol outputs. The analog
  // fields follow the input count: 1 enables A1 only, 2 or more enables both.
  outputs_[3].group->setEnabled(id.telecontrolCount == 4);
  const bool input1 = id.analogInputCount >= 1, input2 = id.analogInputCount >= 2;
  for (auto* w : std::initializer_list<QWidget*>{analog1Max_, analog1Min_, analogLabels_[0], analogLabels_[1]})
    w->setEnabled(input1);
  for (auto* w : std::initializer_list<QWidget*>{analog2Max_, analog2Min_, analogLabels_[2], analogLabels_[3]})
    w->setEnabled(input2);
  // The hold-time view is offered only for setpoint type 3.
  viewButton_->setEnabled(id.setpointType == 3);
}

void TfmUstavki::Fill(const TSetpointValues& v) {
  maxCurrent_->setValue(v.maxCurrent);
  maxVoltage_->setValue(v.maxVoltage);
  minVoltage_->setValue(v.minVoltage);
  powerActive_->setValue(v.powerActive);
  powerReactive_->setValue(v.powerReactive);
  analog1Max_->setValue(v.analog1Max);
  analog1Min_->setValue(v.analog1Min);
  analog2Max_->setValue(v.analog2Max);
  analog2Min_->setValue(v.analog2Min);
  for (int o = 0; o < kSetpointOutputs; ++o) {
    // Bit b of a mask ticks box b: a maskA of 0x05 ticks Imax and Umin and clears the rest.
    for (int b = 0; b < 7; ++b) outputs_[o].maskA[b]->setChecked((v.outputs[o].maskA >> b) & 1);
    for (int b = 0; b < 8; ++b) outputs_[o].maskB[b]->setChecked((v.outputs[o].maskB >> b) & 1);
    outputs_[o].holdTime->setValue(v.outputs[o].holdTime);
  }
}

// Each mask starts from a default-constructed TSetpointValues and gains bit b for every ticked
// box, the reverse of Fill.
TSetpointValues TfmUstavki::Edited() const {
  TSetpointValues v;
  v.maxCurrent = maxCurrent_->value();
  v.maxVoltage = maxVoltage_->value();
  v.minVoltage = minVoltage_->value();
  v.powerActive = powerActive_->value();
  v.powerReactive = powerReactive_->value();
  v.analog1Max = analog1Max_->value();
  v.analog1Min = analog1Min_->value();
  v.analog2Max = analog2Max_->value();
  v.analog2Min = analog2Min_->value();
  for (int o = 0; o < kSetpointOutputs; ++o) {
    for (int b = 0; b < 7; ++b)
      if (outputs_[o].maskA[b]->isChecked()) v.outputs[o].maskA = static_cast<uint8_t>(v.outputs[o].maskA | (1u << b));
    for (int b = 0; b < 8; ++b)
      if (outputs_[o].maskB[b]->isChecked()) v.outputs[o].maskB = static_cast<uint8_t>(v.outputs[o].maskB | (1u << b));
    v.outputs[o].holdTime = outputs_[o].holdTime->value();
  }
  return v;
}

void TfmUstavki::SetBusy(bool busy) {
  // Only the two device buttons follow the busy state; View and the fields stay as they are.
  getButton_->setEnabled(!busy);
  setButton_->setEnabled(!busy);
}

void TfmUstavki::Run(const QString& activity, std::function<TEngineOutcome(const TEngineContext&)> job,
                     std::function<void(const TEngineOutcome&)> done) {
  // The outcome is shared between the worker job, which writes it, and the completion callback,
  // which reads it.
  auto outcome = std::make_shared<TEngineOutcome>();
  SetBusy(true);
  worker_.SetActivity(activity);
  const bool started = worker_.Start(
      [job, outcome](TWorkerContext& context) {
        *outcome = job(WorkerEngineContext(context));
      },
      [this, outcome, done] {
        SetBusy(false);
        done(*outcome);
      });
  // When the worker does not start, `done` still runs here with a failed outcome, so each caller,
  // OpenForDevice included, gets a result.
  if (!started) {
    SetBusy(false);
    done(TEngineOutcome{}.Fail());
  }
}

bool TfmUstavki::OpenForDevice(int32_t channel, int address, const TSensorType& identity) {
  // Refused while a sequence runs. `read` starts as a default TEngineOutcome and is replaced by
  // the outcome the read reports once the worker has been waited on.
  if (worker_.Running()) return false;
  engine_.SetDevice(channel, address, identity);
  EnableForDevice();
  TEngineOutcome read;
  Run(
      Utf8(setpointtexts::kReading), [this](const TEngineContext& steps) { return engine_.Read(steps); },
      [&read](const TEngineOutcome& outcome) { read = outcome; });
  worker_.Wait();
  // A failed read shows its message and returns false without showing the window.
  if (!read.ok) {
    ShowOutcome(read);
    return false;
  }
  Fill(engine_.Values());
  exec();
  return true;
}

void TfmUstavki::GetButtonClick() {
  if (worker_.Running()) return;
  Run(
      Utf8(setpointtexts::kReading), [this](const TEngineContext& steps) { return engine_.Read(steps); },
      [this](const TEngineOutcome& outcome) {
        if (outcome.ok) Fill(engine_.Values());
        ShowOutcome(outcome);
      });
}

void TfmUstavki::SetButtonClick() {
  if (worker_.Running()) return;
  // A cancelled or bad password leaves both the fields and the device untouched.
  const std::optional<uint32_t> password = AskPassword();
  if (!password) return;
  // The fields show what will be kept: a quantity beyond its code is corrected.
  const TSetpointValues values = engine_.Take(Edited());
  Fill(values);
  // The values and the password are copied into the job, so the worker does not read the fields.
  const uint32_t pass = *password;
  Run(
      Utf8(setpointtexts::kWriting),
      [this, values, pass](const TEngineContext& steps) { return engine_.Write(values, pass, steps); },
      [](const TEngineOutcome& outcome) { ShowOutcome(outcome); });
}

void TfmUstavki::ViewButtonClick() {
  if (worker_.Running()) return;
  // The hold-time window is modal and is built from the engine's Block for this viewing only.
  TfmHoldTime holdTime(engine_.Block(), this);
  holdTime.exec();
}

void RegisterSetpointWindows(TWindowRegistry& registry) {
  // The newer editor's windows are registered here because this command can open that editor.
  RegisterSettingTCWindows(registry);
  registry.RegisterCommand(CommandName(TCommand::ButtonSetpoints), [&registry](const TOpenRequest& r) {
    if (!r.identity) return false;
    if (r.extra.value(QStringLiteral("newWindow")).toBool()) {
      auto* editor = registry.Find<TfmmSettingTC>(QStringLiteral("TfmmSettingTC"));
      return editor && editor->OpenForDevice(r.channel, r.address, *r.identity);
    }
    // Created for this opening only.
    TfmUstavki window(registry.MainWindow());
    // The window lives on the stack for this call only; OpenForDevice returns once its exec has
    // ended.
    return window.OpenForDevice(r.channel, r.address, *r.identity);
  }, TCommandOpening{.ask = AskSetpointDevice});
}

void TfmUstavki::done(int result) {
  if (worker_.Running()) return;  // the device sequence ends first, and reports
  QDialog::done(result);
}

}  // namespace morvell
