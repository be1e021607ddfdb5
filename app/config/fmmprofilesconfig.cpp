/*
 * Dialog for the profile journal configuration. Two check lists give bit masks, one for 21 field
 * bits and one for 16 stop setpoint bits; spin boxes hold the interval and the records after stop,
 * a combo holds the interval type, and a check box the broadcast flag. Fill copies
 * engine_.Values() into the controls and Collected reads them back. Device operations go through
 * Run on worker_, with the buttons disabled until finish shows the outcome and emits Done. Opening
 * loads only from the settings; the device is touched only by the buttons.
 */
#include "config/fmmprofilesconfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "config/profileconfigtexts.h"
#include "core/commandtable.h"
#include "core/inputcheck.h"
#include "core/messages.h"
#include "core/messageservice.h"
#include "core/utf8text.h"
#include "core/windowregistry.h"
#include "devices/devicechoice.h"
#include "profilefields.h"
#include "ui/numberfields.h"

namespace morvell {
namespace {

namespace texts = profileconfigtexts;

// Item counts of the two check lists and the upper limit of both number fields; Fill clamps larger
// engine values to that limit.
constexpr int kFieldCount = 21, kStopCount = 16, kMaxValue = 65535;
constexpr uint32_t kKnownIntervalTypes = 2;  // 0 measurement periods, 1 seconds

// Each item can be checked by the user and starts unchecked; item i stands for bit i in SetMask
// and MaskOf.
QListWidget* CheckList(const char* name, const QStringList& items) {
  auto* list = new QListWidget;
  list->setObjectName(QLatin1String(name));
  for (const QString& text : items) {
    auto* item = new QListWidgetItem(text, list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  return list;
}

// Bit i ticks item i, and bits at or above the item count are ignored. For example, mask 0x5 ticks
// items 0 and 2.
void SetMask(QListWidget* list, uint32_t mask) {
  for (int i = 0; i < list->count(); ++i) list->item(i)->setCheckState(mask >> i & 1u ? Qt::Checked : Qt::Unchecked);
}

// The inverse of SetMask: ticked items 1 and 3 give 0xA.
uint32_t MaskOf(const QListWidget* list) {
  uint32_t mask = 0;
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->checkState() == Qt::Checked) mask |= 1u << i;
  return mask;
}

QSpinBox* Number(const char* name, const char* hint) {
  auto* field = new QSpinBox;
  field->setObjectName(QLatin1String(name));
  // Holds the field to 0..65535, the same limit Fill clamps to.
  KeepInRange(field, 0, static_cast<int>(kMaxValue));
  field->setToolTip(Utf8(hint));
  return field;
}

}  // namespace

TfmProfillesConfigForm::TfmProfillesConfigForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TfmProfillesConfigForm"));
  setWindowTitle(Utf8(texts::kCaption));

  QStringList fieldTexts, stopTexts;
  for (int bit = 0; bit < kFieldCount; ++bit) fieldTexts << Utf8(ProfileField(bit).listText);
  // Setpoint items are numbered from 1 while their bits count from 0, so item k is bit k-1.
  for (int k = 1; k <= kStopCount; ++k) stopTexts << Utf8(texts::kSetpointItem) + QString::number(k);
  fields_ = CheckList("ProfilesMaskCheckList", fieldTexts);
  stops_ = CheckList("SettingSttopMaskCheckBox", stopTexts);
  auto* fieldsBox = new QGroupBox(Utf8(texts::kFieldsGroup));
  (new QVBoxLayout(fieldsBox))->addWidget(fields_);
  auto* stopsBox = new QGroupBox(Utf8(texts::kStopGroup));
  (new QVBoxLayout(stopsBox))->addWidget(stops_);

  interval_ = Number("IntervalEdit", texts::kIntervalHint);
  afterStop_ = Number("RecordsAfterStop", texts::kAfterStopHint);
  unit_ = new QComboBox;
  unit_->setObjectName(QStringLiteral("ProfilesIntervalTypeComboBox"));
  unit_->setToolTip(Utf8(texts::kUnitHint));
  // The item data, not the row, carries the interval type: Fill selects by findData, and Collected
  // reads currentData.
  unit_->addItem(Utf8(texts::kIntervalPeriod), 0u);  // item data: the interval type
  unit_->addItem(Utf8(texts::kIntervalSecond), 1u);
  broadcast_ = new QCheckBox(Utf8(texts::kBroadcastLine1) + QLatin1Char('\n') + Utf8(texts::kBroadcastLine2));
  broadcast_->setObjectName(QStringLiteral("CircularStartStopCheckBox"));

  auto* values = new QFormLayout;
  values->addRow(Utf8(texts::kIntervalLabel), interval_);
  values->addRow(Utf8(texts::kUnitLabel), unit_);
  values->addRow(Utf8(texts::kAfterStopLabel), afterStop_);
  values->addRow(broadcast_);

  const std::pair<const char*, const char*> buttons[] = {{"SaveButton", texts::kSave},   {"ReadButton", texts::kRead},
                                                         {"ClearButton", texts::kClear}, {"StartButton", texts::kStart},
                                                         {"StopButton", texts::kStop},   {"ExitButton", texts::kExit}};
  auto* row = new QHBoxLayout;
  for (const auto& [name, text] : buttons) {
    auto* b = new QPushButton(Utf8(text));
    b->setObjectName(QLatin1String(name));
    row->addWidget(b);
    buttons_ << b;
  }
  auto* grid = new QGridLayout(this);
  grid->addWidget(fieldsBox, 0, 0, 2, 1);
  grid->addWidget(stopsBox, 0, 1);
  grid->addLayout(values, 1, 1);
  grid->addLayout(row, 2, 0, 1, 2);

  connect(buttons_[0], &QPushButton::clicked, this, &TfmProfillesConfigForm::SaveClick);
  connect(buttons_[1], &QPushButton::clicked, this, &TfmProfillesConfigForm::ReadClick);
  connect(buttons_[2], &QPushButton::clicked, this, &TfmProfillesConfigForm::ClearClick);
  connect(buttons_[3], &QPushButton::clicked, this, &TfmProfillesConfigForm::StartClick);
  connect(buttons_[4], &QPushButton::clicked, this, &TfmProfillesConfigForm::StopClick);
  connect(buttons_[5], &QPushButton::clicked, this, &QDialog::close);
  // The broadcast flag reaches the engine on each toggle, not through Collected; Fill blocks this
  // signal while it sets the box.
  connect(broadcast_, &QCheckBox::toggled, this, [this](bool on) { engine_.SetBroadcast(on); });
}

void TfmProfillesConfigForm::Prepare(int32_t channel, int address, const TSensorType& identity) {
  // Order matters: the device is set first, then the settings are loaded into the engine, then the
  // controls are filled from it.
  engine_.SetDevice(channel, address, identity);
  engine_.LoadFromSettings();
  Fill();
}

void TfmProfillesConfigForm::OpenForDevice(int32_t channel, int address, const TSensorType& identity) {
  Prepare(channel, address, identity);
  exec();
}

void TfmProfillesConfigForm::Fill() {
  const TProfileValues& v = engine_.Values();
  SetMask(fields_, v.typeMask);
  SetMask(stops_, v.stopSetpointMask);
  // Values above 65535 are shown as 65535, so a save made after such a read writes the clamped
  // value.
  interval_->setValue(static_cast<int>(std::min<uint32_t>(v.recordInterval, kMaxValue)));
  afterStop_->setValue(static_cast<int>(std::min<uint32_t>(v.recordsAfterStop, kMaxValue)));
  // An interval type the drop-down does not offer stays as it was read: an
  // item of its own names it, and it is written back unchanged.
  while (unit_->count() > kKnownIntervalTypes) unit_->removeItem(kKnownIntervalTypes);
  // For example, a read type of 5 adds a third item with data 5; a later Fill with type 1 first
  // removes that item.
  if (v.intervalType >= kKnownIntervalTypes) unit_->addItem(Utf8(texts::kIntervalUnknown).arg(v.intervalType), v.intervalType);
  // findData always finds an item here: one of the two known types, or the item just added.
  unit_->setCurrentIndex(unit_->findData(v.intervalType));
  // Without the blocker, setChecked would fire toggled and send the engine's own value straight
  // back to it.
  const QSignalBlocker block(broadcast_);
  broadcast_->setChecked(engine_.Broadcast());
}

TProfileValues TfmProfillesConfigForm::Collected() const {
  TProfileValues v;
  v.typeMask = MaskOf(fields_);
  v.stopSetpointMask = MaskOf(stops_);
  v.recordInterval = static_cast<uint32_t>(interval_->value());
  v.recordsAfterStop = static_cast<uint32_t>(afterStop_->value());
  // With no current item the type is 0; the broadcast flag is not collected here.
  v.intervalType = unit_->currentIndex() < 0 ? 0u : unit_->currentData().toUInt();
  return v;
}

void TfmProfillesConfigForm::Run(std::function<TEngineOutcome()> job, std::function<void(const TEngineOutcome&)> done) {
  for (QPushButton* b : buttons_) b->setEnabled(false);
  auto outcome = std::make_shared<TEngineOutcome>();
  const auto finish = [this, outcome, done] {
    for (QPushButton* b : buttons_) b->setEnabled(true);
    if (done) done(*outcome);
    ShowOutcome(*outcome);
    emit Done();
  };
  // If the worker cannot start, the outcome is marked failed and finish runs at once, so the
  // buttons return and the failure is shown.
  if (!worker_.Start([job, outcome](TWorkerContext&) { *outcome = job(); }, finish)) {
    outcome->Fail();
    finish();
  }
}

void TfmProfillesConfigForm::SaveClick() {
  if (worker_.Running()) return;
  // The values are stored before the password prompt, so a cancelled prompt or a bad answer leaves
  // them in the engine and the settings without writing the device.
  engine_.SetValues(Collected());
  engine_.SaveToSettings();
  TTextQuestion question;
  question.caption = windowTitle();
  question.label = Utf8(texts::kAskPassword);
  question.inputKind = kInputUnsigned;
  question.password = true;
  const std::optional<QString> answer = Messages().AskText(question);
  if (!answer) return;  // the settings keep the new values
  bool numeric = false;
  // toUInt rejects text that is not an unsigned number, such as "12a"; that case gets the
  // bad-input signal and no write.
  const uint32_t password = answer->toUInt(&numeric);
  if (!numeric) {
    Messages().SignalBadInput();
    return;
  }
  Run([this, password] { return engine_.Write(password); }, nullptr);
}

void TfmProfillesConfigForm::ReadClick() {
  // Only a successful read replaces what the controls show.
  if (worker_.Running()) return;
  Run([this] { return engine_.Read(); },
      [this](const TEngineOutcome& outcome) {
        if (outcome.ok) Fill();  // the settings are not changed
      });
}

// Local only: the engine is cleared and the controls refilled, with no device work.
void TfmProfillesConfigForm::ClearClick() {
  if (worker_.Running()) return;
  engine_.Clear();
  Fill();
}

// Start and Stop send their command without collecting anything from the controls.
void TfmProfillesConfigForm::StartClick() {
  if (!worker_.Running()) Run([this] { return engine_.Start(); }, nullptr);
}

void TfmProfillesConfigForm::StopClick() {
  if (!worker_.Running()) Run([this] { return engine_.Stop(); }, nullptr);
}

void RegisterProfilesConfigWindow(TWindowRegistry& registry) {
  registry.RegisterWindow(QStringLiteral("TfmProfillesConfigForm"),
                          [](QWidget* main) { return new TfmProfillesConfigForm(main); });
  // The command copies the request's identity when one is given and otherwise uses a
  // value-initialised one. It returns true once the modal window closes, and false only when the
  // window is not registered.
  registry.RegisterCommand(CommandName(TCommand::ProfilesConfig), [&registry](const TOpenRequest& r) {
    auto* window = registry.Find<TfmProfillesConfigForm>(QStringLiteral("TfmProfillesConfigForm"));
    if (!window) return false;
    TSensorType identity{};
    if (r.identity) identity = *r.identity;
    window->OpenForDevice(r.channel, r.address, identity);
    return true;
  }, TCommandOpening{.ask = AskDeviceStep(TCapability::ProfilesConfig)});
}

void TfmProfillesConfigForm::done(int result) {
  // A close attempted while busy is dropped; the user closes again once the sequence has ended.
  if (worker_.Running()) return;  // the device sequence ends first, and reports
  QDialog::done(result);
}

}  // namespace morvell
