/*
 * Runs the serial-number dialog in two modes. In device mode, OpenForDevice reads the transducer's
 * identity on worker_ and fills the fields from it, and the set button writes the edited values
 * and closes the dialog on success. In converter mode, OpenForConverter only edits a
 * TConverterIdentity in place, with the device-only controls disabled. The flags written_ and
 * cancelled_ are reset on each show and decide what the Open calls return. Two registered commands
 * reach these modes, one for each entry point.
 */
#include "config/fmmsetserialnum.h"

#include "config/serialnumbertexts.h"
#include "core/messages.h"
#include "core/settingkeys.h"
#include "core/utf8text.h"
#include "core/windowregistry.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace morvell {
namespace {

// The spin boxes have no decimals and run from zero to `high`. The value is still a double, and
// callers truncate or convert it.
QDoubleSpinBox* Number(const char* name, double high, QWidget* parent) {
  auto* field = new QDoubleSpinBox(parent);
  field->setObjectName(QLatin1String(name));
  field->setRange(0, high);
  field->setDecimals(0);
  return field;
}

constexpr uint32_t kNeverSet = 0xFFFF;

}  // namespace

// The two middle fields carry the device's input and supply types. In converter mode they carry
// the hardware and software versions instead.
TfmmSetSerialNumber::TfmmSetSerialNumber(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("fmmSetSerialNumber"));
  auto* layout = new QGridLayout(this);
  serial_ = Number("SetSerialNumber", 0xFFFFFF, this);
  inputType_ = Number("SetInputVType", 255, this);
  inputType_->setToolTip(Utf8(serialnumbertexts::kModelHint));
  supplyKind_ = Number("SetPowerVType", 255, this);
  supplyKind_->setToolTip(Utf8(serialnumbertexts::kRevisionHint));
  layout->addWidget(new QLabel(Utf8(serialnumbertexts::kSerial), this), 0, 0);
  layout->addWidget(serial_, 0, 1, 1, 2);
  layout->addWidget(new QLabel(Utf8(serialnumbertexts::kModelRevision), this), 1, 0);
  layout->addWidget(inputType_, 1, 1);
  layout->addWidget(supplyKind_, 1, 2);
  auto* analog = new QGroupBox(Utf8(serialnumbertexts::kAnalogGroup), this);
  auto* analogLayout = new QHBoxLayout(analog);
  radio5_ = new QRadioButton(Utf8(serialnumbertexts::k5mA), analog);
  radio5_->setObjectName(QStringLiteral("Radio5Ma"));
  radio20_ = new QRadioButton(Utf8(serialnumbertexts::k20mA), analog);
  radio20_->setObjectName(QStringLiteral("Radio20Ma"));
  analogLayout->addWidget(radio5_);
  analogLayout->addWidget(radio20_);
  layout->addWidget(analog, 2, 0, 1, 3);
  curve_ = new QCheckBox(Utf8(serialnumbertexts::kCurveBox), this);
  curve_->setObjectName(QStringLiteral("BoxCurveSet"));
  layout->addWidget(curve_, 3, 0, 1, 3);
  subModel_ = Number("HardSubModelCalc", 15, this);
  layout->addWidget(new QLabel(Utf8(serialnumbertexts::kSubModel), this), 4, 0);
  layout->addWidget(subModel_, 4, 1);
  setButton_ = new QPushButton(Utf8(serialnumbertexts::kSetButton), this);
  setButton_->setObjectName(QStringLiteral("SetButton"));
  auto* exitButton = new QPushButton(Utf8(serialnumbertexts::kExitButton), this);
  exitButton->setObjectName(QStringLiteral("ExitButton"));
  setButton_->setAutoDefault(false);
  exitButton->setAutoDefault(false);
  layout->addWidget(setButton_, 5, 1);
  layout->addWidget(exitButton, 5, 2);
  connect(setButton_, &QPushButton::clicked, this, &TfmmSetSerialNumber::SetButtonClick);
  connect(exitButton, &QPushButton::clicked, this, &TfmmSetSerialNumber::ExitButtonClick);
}

void TfmmSetSerialNumber::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Both flags are cleared on every show, so results from an earlier session cannot leak into this
  // one.
  written_ = false;
  cancelled_ = false;
  if (QWidget* main = parentWidget()) {
    const QRect frame = main->frameGeometry();
    // The dialog is placed at fixed offsets from the main window's frame. It is centred
    // horizontally plus a fixed shift, and sits a fixed depth below the frame's top.
    move(frame.left() + 7 + (frame.width() - width()) / 2 + 69, frame.top() + 135);
  }
}

bool TfmmSetSerialNumber::OpenForDevice(int32_t channel, int address) {
  setWindowTitle(Utf8(serialnumbertexts::kSensorCaption));
  // The fields are cleared before the read, so a device that does not answer leaves nothing from a
  // previous device behind.
  serial_->setValue(0);
  inputType_->setValue(0);
  supplyKind_->setValue(0);
  curve_->setChecked(false);
  converter_ = false;
  engine_.SetDevice(channel, address);
  TSensorType identity{};
  bool answered = false;
  auto read = std::make_shared<TSensorType>();
  auto ok = std::make_shared<bool>(false);
  // The identity is copied back by the completion callback. If the worker does not start, answered
  // stays false and the no-answer message is returned.
  if (worker_.Start([this, read, ok](TWorkerContext&) { *ok = engine_.ReadIdentity(read.get()); },
                    [&answered, &identity, read, ok] {
                      answered = *ok;
                      identity = *read;
                    }))
    worker_.Wait();
  if (!answered) return MsgNoAnswer(address);
  const TSensorType id = identity;
  // The analog output choice and the curve box are enabled only for the identity variants that the
  // comparisons allow.
  radio5_->setEnabled(id.variant != 0x03);
  radio20_->setEnabled(id.variant != 0x03);
  curve_->setEnabled(id.variant > 0x16);
  const TSerialNumberValues v = SerialNumberValuesOf(id);
  serial_->setValue(v.serial);
  inputType_->setValue(v.inputType);
  supplyKind_->setValue(v.supplyKind);
  (v.analogKind == 0 ? radio5_ : radio20_)->setChecked(true);
  curve_->setChecked(v.curve);
  subModel_->setValue(v.subModel);
  subModel_->setEnabled(true);
  exec();
  // The result is true only after a successful write, which also accepts the dialog, and only if
  // Exit was not used.
  return written_ && !cancelled_;
}

bool TfmmSetSerialNumber::OpenForConverter(TConverterIdentity& identity) {
  setWindowTitle(Utf8(serialnumbertexts::kConverterCaption));
  converter_ = true;
  // A serial equal to kNeverSet is replaced by a default identity before being shown.
  if (identity.serial == kNeverSet) identity = TConverterIdentity{};
  serial_->setValue(identity.serial);
  inputType_->setValue(identity.hardwareVersion);
  supplyKind_->setValue(identity.softwareVersion);
  radio5_->setEnabled(false);
  radio20_->setEnabled(false);
  curve_->setEnabled(false);
  subModel_->setEnabled(false);
  exec();
  // Only ExitButtonClick sets cancelled_. Any other way of closing copies the shown values back,
  // truncated to whole numbers.
  if (cancelled_) return false;
  identity.serial = static_cast<uint32_t>(std::trunc(serial_->value()));
  identity.hardwareVersion = static_cast<int>(std::trunc(inputType_->value()));
  identity.softwareVersion = static_cast<int>(std::trunc(supplyKind_->value()));
  return true;
}

TSerialNumberValues TfmmSetSerialNumber::Edited() const {
  TSerialNumberValues v;
  v.serial = serial_->value();
  v.inputType = inputType_->value();
  v.supplyKind = supplyKind_->value();
  v.analogKind = radio5_->isChecked() ? 0 : 1;
  v.curve = curve_->isChecked();
  v.subModel = subModel_->value();
  return v;
}

void TfmmSetSerialNumber::SetButtonClick() {
  if (worker_.Running()) return;
  // The curve choice is saved only when its box is enabled, which is never in converter mode.
  if (curve_->isEnabled()) settings::BuildCurveYes.Write(curve_->isChecked());
  if (converter_) {
    accept();
    return;
  }
  const TSerialNumberValues values = Edited();
  // The limits come from the settings at click time and are passed to the engine's write together
  // with the edited values.
  const TSerialNumberLimits limits = SerialNumberLimitsFromSettings();
  auto outcome = std::make_shared<TEngineOutcome>();
  setButton_->setEnabled(false);
  if (!worker_.Start(
          [this, values, limits, outcome](TWorkerContext& context) {
            *outcome = engine_.Write(values, limits, WorkerEngineContext(context));
          },
          [this, outcome] {
            setButton_->setEnabled(true);
            // A successful write sets written_ before accept(), which is what OpenForDevice
            // reports afterwards.
            written_ = outcome->ok;
            ShowOutcome(*outcome);
            if (written_) accept();
          }))
    setButton_->setEnabled(true);
}

void TfmmSetSerialNumber::ExitButtonClick() {
  if (worker_.Running()) return;
  cancelled_ = true;
  reject();
}

void RegisterSerialNumberWindow(TWindowRegistry& registry) {
  registry.RegisterWindow(QStringLiteral("TfmmSetSerialNumber"), [](QWidget* main) { return new TfmmSetSerialNumber(main); });
  // The interface converter's question, converter mode: extra "values" is a
  // QObject whose properties "serial", "hardware" and "software" go in and
  // come back; false when the window was left with "Выход".
  registry.RegisterCommand(QStringLiteral("ConverterSerialNumber"), [&registry](const TOpenRequest& r) {
    auto* window = registry.Find<TfmmSetSerialNumber>(QStringLiteral("TfmmSetSerialNumber"));
    // The command fails when the window is missing or the request carries no "values" object. The
    // properties are written back only when OpenForConverter returns true.
    QObject* values = r.extra.value(QStringLiteral("values")).value<QObject*>();
    if (!window || !values) return false;
    TConverterIdentity identity{values->property("serial").toUInt(), values->property("hardware").toInt(),
                                values->property("software").toInt()};
    if (!window->OpenForConverter(identity)) return false;
    values->setProperty("serial", identity.serial);
    values->setProperty("hardware", identity.hardwareVersion);
    values->setProperty("software", identity.softwareVersion);
    return true;
  });
  // The adjustment workplace's typing step: true when written and verified.
  registry.RegisterCommand(QStringLiteral("SetSerialNumber"), [&registry](const TOpenRequest& r) {
    auto* window = registry.Find<TfmmSetSerialNumber>(QStringLiteral("TfmmSetSerialNumber"));
    return window && window->OpenForDevice(r.channel, r.address);
  });
}

void TfmmSetSerialNumber::done(int result) {
  if (worker_.Running()) return;  // the device sequence ends first, and reports
  QDialog::done(result);
}

}  // namespace morvell
