/*
 * Builds the interface converter window and runs its sequences. Each speed list holds the
 * converter's speed codes as item data. Run executes one TConverterDevice sequence on worker_ with
 * the buttons disabled and activity texts posted to the UI thread. When the sequence ends, Run
 * shows the state read, makes the working channel follow the port speed, reports the message and
 * calls the optional `after` step. In production, "Конфигурировать" reads the converter, dates its
 * identity today and asks the operator for a serial number. The resulting identity, kept in
 * prepared_, is what enables Set.
 */
#include "tools/fmmconverter.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "channels/channelslots.h"
#include "channels/channelstate.h"
#include "core/messageservice.h"
#include "core/settingkeys.h"
#include "core/utf8text.h"
#include "core/windowregistry.h"
#include "io4710.h"
#include "tools/utilitytexts.h"
#include "ui/placement.h"

namespace morvell {
namespace {

// The item text is the baud rate and the item data is ConverterCode of that rate. The list starts
// with nothing selected, so Set stays disabled until both lists have a choice.
template <size_t N>
QComboBox* SpeedList(const char* name, const std::array<uint32_t, N>& speeds, QWidget* parent) {
  auto* list = new QComboBox(parent);
  list->setObjectName(QLatin1String(name));
  for (uint32_t speed : speeds) list->addItem(QString::number(speed), static_cast<uint>(ConverterCode(speed)));
  list->setCurrentIndex(-1);
  return list;
}

QPushButton* Button(const char* name, const char* caption, QWidget* parent) {
  auto* button = new QPushButton(Utf8(caption), parent);
  button->setObjectName(QLatin1String(name));
  button->setAutoDefault(false);
  return button;
}

// Gives 0 when nothing is selected; SetButtonClick treats 0 as a missing choice.
uint8_t ChosenCode(const QComboBox* list) {
  return list->currentIndex() < 0 ? 0 : static_cast<uint8_t>(list->currentData().toUInt());
}

// The serial number window in converter mode.
struct TSerialAnswer {
  enum { Left, Refused, Accepted } kind = Left;
  TConverterRecord identity;
};

// The serial, hardware and software values travel to and from the opened window as properties of a
// local QObject, which is read back once Open returns.
TSerialAnswer AskSerialNumber(const TConverterRecord& identity) {
  QObject values;
  values.setProperty("serial", static_cast<uint>(identity.serial));
  values.setProperty("hardware", static_cast<uint>(identity.hardware));
  values.setProperty("software", static_cast<uint>(identity.software));
  TOpenRequest request;
  request.extra.insert(QStringLiteral("values"), QVariant::fromValue<QObject*>(&values));
  TSerialAnswer answer;
  if (!Windows().Open(TConverter::SerialNumberCommand(), request)) return answer;
  // The identity keeps 16 bits of the serial number.
  const uint serial = values.property("serial").toUInt();
  // A number that does not fit 16 bits, such as 70000, is refused rather than truncated, so the
  // caller asks again.
  if (serial > 0xFFFF) {
    answer.kind = TSerialAnswer::Refused;
    return answer;
  }
  answer.kind = TSerialAnswer::Accepted;
  answer.identity = identity;
  answer.identity.serial = static_cast<uint16_t>(serial);
  // The versions are cut to 8 bits by the cast: 300 becomes 44.
  answer.identity.hardware = static_cast<uint8_t>(values.property("hardware").toUInt());
  answer.identity.software = static_cast<uint8_t>(values.property("software").toUInt());
  return answer;
}

}  // namespace

TConverter::TConverter(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Converter"));
  setWindowTitle(Utf8(utilitytexts::kConverterCaption));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  speed232_ = SpeedList("Speed232", kRs232Speeds, this);
  speed485_ = SpeedList("Speed485", kRs485Speeds, this);
  grid->addWidget(new QLabel(QStringLiteral("RS232"), this), 0, 0);
  grid->addWidget(speed232_, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("RS485"), this), 1, 0);
  grid->addWidget(speed485_, 1, 1);
  model_ = new QLabel(this);
  model_->setObjectName(QStringLiteral("LabelModel"));
  serial_ = new QLabel(this);
  serial_->setObjectName(QStringLiteral("LabelSN"));
  date_ = new QLabel(this);
  date_->setObjectName(QStringLiteral("LabelDate"));
  grid->addWidget(model_, 0, 2);
  grid->addWidget(serial_, 1, 2);
  grid->addWidget(date_, 2, 2);
  layout->addLayout(grid);

  operations_ = new QLabel(Utf8(utilitytexts::kServiceOperations), this);
  operations_->setObjectName(QStringLiteral("OperationsLabel"));
  layout->addWidget(operations_);
  auto* buttons = new QHBoxLayout;
  find_ = Button("FindButton", utilitytexts::kFindButton, this);
  get_ = Button("GetButton", utilitytexts::kGetButton, this);
  set_ = Button("SetButton", utilitytexts::kSetButton, this);
  build_ = Button("BuildButton", utilitytexts::kBuildButton, this);
  exit_ = Button("ExitButton", utilitytexts::kExitButton, this);
  // The button row places "Конфигурировать" before Set, unlike the order in which the buttons are
  // created.
  for (QPushButton* b : {find_, get_, build_, set_, exit_}) buttons->addWidget(b);
  layout->addLayout(buttons);
  KeepPlaced(this, TPlacement::Standard);

  connect(find_, &QPushButton::clicked, this, &TConverter::FindButtonClick);
  connect(get_, &QPushButton::clicked, this, &TConverter::GetButtonClick);
  connect(set_, &QPushButton::clicked, this, &TConverter::SetButtonClick);
  connect(build_, &QPushButton::clicked, this, &TConverter::BuildButtonClick);
  connect(exit_, &QPushButton::clicked, this, &TConverter::reject);
  // A change in either list re-checks whether Set may be enabled.
  for (QComboBox* list : {speed232_, speed485_})
    connect(list, qOverload<int>(&QComboBox::currentIndexChanged), this, &TConverter::UpdateSetButton);
  UpdateSetButton();
}

void TConverter::Prepare(int32_t channel, bool production) {
  channel_ = channel;
  production_ = production;
  // The prepared identity is dropped on every opening, so a production write always needs a fresh
  // "Конфигурировать".
  prepared_.reset();
  // The service operations label is shown only for service, and the configure button only for
  // production.
  operations_->setVisible(!production);
  build_->setVisible(production);
  speed232_->setCurrentIndex(-1);
  speed485_->setCurrentIndex(-1);
  for (QLabel* label : {model_, serial_, date_}) label->clear();
  SetBusy(false);
}

void TConverter::OpenForService(int32_t channel) {
  Prepare(channel, false);
  exec();
}

void TConverter::OpenForProduction(int32_t channel) {
  Prepare(channel, true);
  exec();
}

void TConverter::SetBusy(bool busy) {
  // Set is left out here because its state also depends on the selections and on prepared_;
  // UpdateSetButton decides it when the window is not busy.
  for (QPushButton* b : {find_, get_, build_, exit_}) b->setEnabled(!busy);
  if (busy)
    set_->setEnabled(false);
  else
    UpdateSetButton();
}

void TConverter::UpdateSetButton() {
  const bool known = speed232_->currentIndex() >= 0 && speed485_->currentIndex() >= 0;
  // In production, Set also needs a prepared identity.
  set_->setEnabled(known && !worker_.Running() && (!production_ || prepared_.has_value()));
}

void TConverter::Run(const char* activity, TJob job, std::function<void(const TConverterOutcome&)> after) {
  if (worker_.Running()) return;
  SetBusy(true);
  worker_.SetActivity(Utf8(activity));
  auto outcome = std::make_shared<TConverterOutcome>();
  // The channel is copied so that the worker-side job never reads the window's members.
  const int32_t channel = channel_;
  const bool started = worker_.Start(
      [job, outcome, channel](TWorkerContext& context) {
        // The device is built on the worker. Its activity callback posts each text to the UI
        // thread instead of showing it from the worker thread.
        const TConverterDevice device(
            channel, [&context](const QString& text) { context.Post([text] { Messages().ShowActivity(text); }); });
        *outcome = job(device);
      },
      [this, outcome, after] {
        Messages().HideActivity();
        SetBusy(false);
        // A state read is shown even when the sequence failed.
        if (outcome->state) ShowState(*outcome->state);
        // A port speed of 0 means the sequence left the port alone, and FollowPort then does
        // nothing.
        FollowPort(outcome->portSpeed);
        if (!outcome->ok)
          Messages().ShowError(outcome->message);
        else if (!outcome->message.isEmpty())
          Messages().ShowInfo(outcome->message);
        // `after` runs before UpdateSetButton because it can set prepared_, which Set depends on.
        if (after) after(*outcome);
        UpdateSetButton();
      });
  // When the worker does not start, the buttons are freed at once and no outcome is reported.
  if (!started) SetBusy(false);
}

void TConverter::FindButtonClick() {
  Run(utilitytexts::kSearching, [](const TConverterDevice& d) { return d.Find(); });
}

void TConverter::GetButtonClick() {
  Run(utilitytexts::kSearching, [](const TConverterDevice& d) { return d.Get(); });
}

void TConverter::SetButtonClick() {
  const uint8_t rs232 = ChosenCode(speed232_);
  const uint8_t rs485 = ChosenCode(speed485_);
  // Both speeds must be chosen; code 0 means a list has no selection.
  if (rs232 == 0 || rs485 == 0) return;
  // Service passes no identity, so only the two speeds are written.
  const std::optional<TConverterRecord> identity = production_ ? prepared_ : std::nullopt;
  if (production_ && !identity) return;
  Run(utilitytexts::kWriting,
      [rs232, rs485, identity](const TConverterDevice& d) { return d.Set(rs232, rs485, identity); });
}

void TConverter::BuildButtonClick() {
  // The old identity is dropped before the read, so Set stays disabled while the read runs and
  // after it fails.
  prepared_.reset();
  Run(
      utilitytexts::kSearching, [](const TConverterDevice& d) { return d.Get(); },
      [this](const TConverterOutcome& read) { Prepared(read); });
}

void TConverter::Prepared(const TConverterOutcome& read) {
  // After a failed read nothing is prepared, and Set stays disabled.
  if (!read.ok || !read.state) return;
  TConverterRecord identity = read.state->identity.MadeOn(QDate::currentDate());
  // Asked until a number the identity's 16 bits hold is accepted; "Выход"
  // ends here and Set stays disabled.
  for (;;) {
    const TSerialAnswer answer = AskSerialNumber(identity);
    if (answer.kind == TSerialAnswer::Left) return;
    if (answer.kind == TSerialAnswer::Accepted) {
      prepared_ = answer.identity;
      return;
    }
    // A refused number signals bad input and asks again, offering the same identity.
    Messages().SignalBadInput();
  }
}

void TConverter::ShowState(const TConverterState& state) {
  const auto select = [](QComboBox* list, uint8_t code) {
    // A code missing from the list makes findData return -1, which clears the selection.
    list->setCurrentIndex(list->findData(static_cast<uint>(code)));
  };
  select(speed232_, state.rs232);
  select(speed485_, state.rs485);
  const TConverterRecord& id = state.identity;
  model_->setText(QString::asprintf(utilitytexts::kModelFormat, id.model, id.hardware, id.software));
  serial_->setText(QString::number(id.serial));
  // The identity stores the year less 2000, so 2000 is added back for display.
  date_->setText(QString::asprintf(utilitytexts::kDateFormat, id.day, id.month, id.year + 2000));
}

void TConverter::FollowPort(uint32_t speed) {
  // The working channel's stored speed and its status text follow the port.
  if (speed == 0 || channel_ == -1 || channel_ != ChannelOf(ChannelA)) return;
  // A network channel keeps its own speed.
  if (comGetCanalMode(channel_) == IO_CANAL_NETWORK) return;
  // The setting is written only when it differs, and the channel's status text is refreshed either
  // way.
  if (static_cast<uint32_t>(settings::ComPortSpeedA.Read()) != speed)
    settings::ComPortSpeedA.Write(static_cast<int32_t>(speed));
  ShowChannelState(channel_, false);
}

void TConverter::reject() {
  // A write under way ends first: the converter is never left half-set unreported.
  if (worker_.Running()) worker_.Wait(this);
  QDialog::reject();
}

}  // namespace morvell
