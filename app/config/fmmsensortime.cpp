/*
 * Runs the transducer clock dialog. It shows the PC's time and season record beside the device's
 * clock, season record and power times. It sets the device clock from the PC, either to one
 * address or as a broadcast, and writes a season record typed by hand. Each device action builds a
 * TSensorClock on worker_ from copied channel, address and clock values, then reports on the GUI
 * thread. During each action, EnableButtons turns the three buttons off and turns them back on
 * when it ends. A set is watched by setGuard_: SetTimeOverdue stops the worker if no result
 * arrives in time, and a successful set is followed by a fresh read.
 */
#include "config/fmmsensortime.h"

#include "config/clocktexts.h"
#include "config/sensorclock.h"
#include "config/systemseason.h"
#include "core/messageservice.h"
#include "core/settingkeys.h"
#include "core/utf8text.h"
#include "ui/numberfields.h"
#include "ui/placement.h"
#include "ui/questions.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace morvell {

namespace {

// The value labels: the PC's column, then the device's.
constexpr const char* kPcValues[] = {"LabelSysTime", "SystemSummer", "SystemWinter"};
// Each name is both the label's object name and its key in values_. Read results are matched to
// labels by these keys.
constexpr const char* kDeviceValues[] = {"LabelSenTime", "SensorSummer", "SensorWinter", "LabelPowerON",
                                         "LabelPowerOFF"};
// The hand-typed season fields in the record's order, with their ranges.
constexpr struct {
  const char* name;
  int low, high;
} kSeasonFields[] = {{"SummerMonth", 1, 12}, {"SummerDay", 1, 5}, {"SummerHour", 0, 23},
                     {"VinterMonth", 1, 12}, {"VinterDay", 1, 5}, {"VinterHour", 0, 23}};

// The time password asked for the 0x17 series from version 30.
constexpr int kPasswordVersion = 30;

}  // namespace

TfmSensorTime::TfmSensorTime(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TfmSensorTime"));
  setWindowTitle(Utf8(clocktexts::kSensorTimeCaption));
  KeepPlaced(this, TPlacement::Standard);

  auto* layout = new QVBoxLayout(this);
  // The labels are collected into values_ by name, so a read result can fill only the labels it
  // has texts for.
  auto addValues = [this](QVBoxLayout* column, const auto& names) {
    for (const char* name : names) {
      auto* label = new QLabel(this);
      label->setObjectName(QLatin1String(name));
      label->setTextInteractionFlags(Qt::TextSelectableByMouse);
      column->addWidget(label);
      values_.insert(QLatin1String(name), label);
    }
  };
  auto* columns = new QHBoxLayout;
  auto* pc = new QVBoxLayout;
  addValues(pc, kPcValues);
  pc->addStretch();
  auto* device = new QVBoxLayout;
  addValues(device, kDeviceValues);
  columns->addLayout(pc);
  columns->addLayout(device);
  layout->addLayout(columns);
  auto* diff = new QVBoxLayout;
  // The difference label gets its own row under the two columns.
  addValues(diff, std::initializer_list<const char*>{"DiffTime"});
  layout->addLayout(diff);

  setSeason_ = new QCheckBox(Utf8(clocktexts::kSeasonBox), this);
  setSeason_->setObjectName(QStringLiteral("SetSeason"));
  broadcast_ = new QCheckBox(Utf8(clocktexts::kBroadcastBox), this);
  broadcast_->setObjectName(QStringLiteral("CircularAddressCheckBox"));
  broadcast_->setToolTip(Utf8(clocktexts::kBroadcastHint));
  layout->addWidget(setSeason_);
  layout->addWidget(broadcast_);

  auto* buttons = new QHBoxLayout;
  getButton_ = new QPushButton(Utf8(clocktexts::kGetCaption), this);
  getButton_->setObjectName(QStringLiteral("ButtonGetTime"));
  getButton_->setToolTip(Utf8(clocktexts::kGetHint));
  setButton_ = new QPushButton(Utf8(clocktexts::kSetCaption), this);
  setButton_->setObjectName(QStringLiteral("ButtonSetTime"));
  setButton_->setToolTip(Utf8(clocktexts::kSetHint));
  buttons->addWidget(getButton_);
  buttons->addWidget(setButton_);
  layout->addLayout(buttons);

  auto* seasonBox = new QGroupBox(Utf8(clocktexts::kSeasonHeading), this);
  auto* grid = new QGridLayout(seasonBox);
  for (int i = 0; i < 6; ++i) {
    auto* field = new QSpinBox(seasonBox);
    field->setObjectName(QLatin1String(kSeasonFields[i].name));
    KeepInRange(field, kSeasonFields[i].low, kSeasonFields[i].high);
    // Each field starts at its lower bound. Rows 0 and 1 of the grid hold the first three and the
    // last three fields.
    field->setValue(kSeasonFields[i].low);
    grid->addWidget(field, i / 3, i % 3);
    seasonFields_[i] = field;
  }
  seasonButton_ = new QPushButton(Utf8(clocktexts::kSetSeasonCaption), seasonBox);
  seasonButton_->setObjectName(QStringLiteral("RxSpeedButton1"));
  seasonButton_->setToolTip(Utf8(clocktexts::kSetSeasonHint));
  grid->addWidget(seasonButton_, 2, 0, 1, 3);
  layout->addWidget(seasonBox);

  setGuard_ = new QTimer(this);
  setGuard_->setSingleShot(true);
  // The single-shot guard is armed only after a set has started, in SetClick.
  setGuard_->setInterval(kSetResultWaitMs);

  connect(getButton_, &QPushButton::clicked, this, &TfmSensorTime::GetClick);
  connect(setButton_, &QPushButton::clicked, this, &TfmSensorTime::SetClick);
  connect(seasonButton_, &QPushButton::clicked, this, &TfmSensorTime::SetSeasonClick);
  connect(broadcast_, &QCheckBox::toggled, this, &TfmSensorTime::BroadcastChanged);
  connect(setGuard_, &QTimer::timeout, this, &TfmSensorTime::SetTimeOverdue);
}

bool TfmSensorTime::OpenForDevice(int32_t channel, int address, const TSensorType& identity) {
  channel_ = channel;
  address_ = address;
  identity_ = identity;
  password_ = 0;
  // The setting and the checkbox are both reset, because SetClick reads the broadcast choice from
  // the setting and not from the box.
  settings::SetTimeAddressFF.Write(false);
  broadcast_->setChecked(false);
  setSeason_->setEnabled(true);
  setSeason_->setChecked(false);
  exec();
  return true;
}

void TfmSensorTime::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Clearing on each show keeps a previous device's readings from appearing for the current one.
  ClearValues();
}

void TfmSensorTime::reject() {
  // Closing waits for the device work; its buttons are off meanwhile.
  if (worker_.Running()) return;
  QDialog::reject();
}

void TfmSensorTime::ClearValues() {
  for (QLabel* label : std::as_const(values_)) label->clear();
}

void TfmSensorTime::EnableButtons(bool enabled) {
  getButton_->setEnabled(enabled);
  setButton_->setEnabled(enabled);
  seasonButton_->setEnabled(enabled);
}

void TfmSensorTime::BroadcastChanged(bool checked) {
  settings::SetTimeAddressFF.Write(checked);
  // A broadcast set and the season transitions are kept apart. Checking broadcast clears and locks
  // the season box, and unchecking it unlocks the box.
  if (checked) setSeason_->setChecked(false);
  setSeason_->setEnabled(!checked);
}

void TfmSensorTime::GetClick() {
  if (worker_.Running()) return;
  EnableButtons(false);
  StartRead();
}

void TfmSensorTime::StartRead() {
  // Members are copied into locals, so the worker lambda captures plain values. The PC season is
  // taken on the GUI thread before the start.
  const int32_t channel = channel_;
  const int address = address_;
  TPcClock* clock = clock_;
  const TSensorSeason pcSeason = CurrentSystemSeason();
  auto result = std::make_shared<TClockReadResult>();
  worker_.SetActivity(Utf8(clocktexts::kReadActivity));
  const bool started = worker_.Start(
      [=](TWorkerContext& context) {
        TSensorClock engine(channel, address, *clock);
        engine.SetStopped([&context] { return context.Stopped(); });
        *result = engine.Read(pcSeason);
      },
      [this, result] {
        // A non-empty error string means the read failed. Otherwise ClockLabelTexts gives a text
        // per label name, and names without a label in values_ are skipped.
        if (!result->error.isEmpty()) {
          Messages().ShowError(result->error);
        } else {
          const auto texts = ClockLabelTexts(result->reading);
          for (auto it = texts.begin(); it != texts.end(); ++it)
            if (QLabel* label = values_.value(it.key())) label->setText(it.value());
        }
        EnableButtons(true);
      });
  // A failed start would otherwise leave every button disabled.
  if (!started) EnableButtons(true);
}

void TfmSensorTime::SetClick() {
  if (worker_.Running()) return;
  std::optional<uint32_t> password;
  // When the identity calls for the time password, it is asked first. Cancelling leaves the
  // buttons untouched and starts nothing.
  if (Is4710Model17Ver10(&identity_, kPasswordVersion) == 1) {
    password = AskPassword();
    if (!password) return;
    password_ = *password;
  }
  const TSensorSeason season = SeasonForSet(CurrentSystemSeason(), setSeason_->isChecked(), identity_);
  const bool broadcast = settings::SetTimeAddressFF.Read();
  const int32_t channel = channel_;
  const int address = address_;
  TPcClock* clock = clock_;
  EnableButtons(false);
  auto error = std::make_shared<QString>();
  worker_.SetActivity(Utf8(clocktexts::kSetActivity));
  // setAwaited_ records whether a set is pending. SetTimeDone and SetTimeOverdue both check and
  // clear it, so only the first of the two reports.
  setAwaited_ = worker_.Start(
      [=](TWorkerContext& context) {
        TSensorClock engine(channel, address, *clock);
        engine.SetStopped([&context] { return context.Stopped(); });
        *error = engine.SetTime(season, broadcast, password);
      },
      [this, error] { SetTimeDone(*error); });
  if (!setAwaited_) {
    EnableButtons(true);
    return;
  }
  setGuard_->start();
}

// This runs when the set job ends. If the guard has already fired, SetTimeOverdue has shown its
// message and only the buttons are restored. An error is shown with the buttons re-enabled.
void TfmSensorTime::SetTimeDone(const QString& error) {
  setGuard_->stop();
  if (!setAwaited_) {  // reported as overdue already
    EnableButtons(true);
    return;
  }
  setAwaited_ = false;
  if (!error.isEmpty()) {
    Messages().ShowError(error);
    EnableButtons(true);
    return;
  }
  // After a successful set, the clock is read back after 200 ms so the labels show the new time.
  // If the worker is still running by then, the buttons are only re-enabled.
  QTimer::singleShot(200, this, [this] {
    if (worker_.Running())
      EnableButtons(true);
    else
      StartRead();
  });
}

// The buttons stay off here. They come back when the stopped job's completion reaches SetTimeDone.
void TfmSensorTime::SetTimeOverdue() {
  if (!setAwaited_) return;
  setAwaited_ = false;
  worker_.Stop();
  Messages().ShowError(Utf8(clocktexts::kTimeNotSet));
}

void TfmSensorTime::SetSeasonClick() {
  if (worker_.Running()) return;
  TSensorSeason season{};
  // The six spin box values, each cut to a byte, fill the record's first six bytes in
  // kSeasonFields order.
  auto* bytes = reinterpret_cast<uint8_t*>(&season);
  for (int i = 0; i < 6; ++i) bytes[i] = static_cast<uint8_t>(seasonFields_[i]->value());
  const int32_t channel = channel_;
  const int address = address_;
  TPcClock* clock = clock_;
  EnableButtons(false);
  auto error = std::make_shared<QString>();
  // No stop hook is set on this clock, unlike in reads and sets, so the season write runs to its
  // end.
  worker_.SetActivity(QString());
  const bool started = worker_.Start(
      [=](TWorkerContext&) { *error = TSensorClock(channel, address, *clock).WriteSeasonChecked(season); },
      [this, error] {
        if (!error->isEmpty()) Messages().ShowError(*error);
        EnableButtons(true);
      });
  if (!started) EnableButtons(true);
}

}  // namespace morvell
