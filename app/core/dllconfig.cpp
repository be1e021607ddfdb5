/*
 * A modal dialog that edits stored settings for the library and the reference device, gives a lone
 * device on channel A a new address, and sets a device's clock. The constructor lays every widget
 * out on one grid, and the `row` counter decides where each one goes. ShowConfig fills the widgets
 * from the stored settings and then runs the dialog. SaveClick writes every field back, and it
 * also hands the request pause and the trace setting to the library so they take effect at once.
 * The address and clock buttons talk to the device directly and report each failed step through
 * the message service.
 */
#include "core/dllconfig.h"
#include "core/librarysetup.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/channelslots.h"
#include "core/channeltexts.h"
#include "core/messageservice.h"
#include "core/placement.h"
#include "core/settingkeys.h"
#include "core/utf8text.h"
#include "io4710.h"

namespace morvell {
namespace {

// The spin box takes the given object name, and its range includes both ends. Values set outside
// the range are clamped to it.
QSpinBox* NumberEdit(QWidget* parent, const char* name, int low, int high) {
  auto* edit = new QSpinBox(parent);
  edit->setObjectName(QLatin1String(name));
  edit->setRange(low, high);
  return edit;
}

}  // namespace

// `askAddress_` supplies the device address for the clock command. It may be empty, in which case
// SetClockClick does nothing.
TfmmDllConfig::TfmmDllConfig(QWidget* parent, std::function<std::optional<int>()> askAddress)
    : QDialog(parent), askAddress_(std::move(askAddress)) {
  setObjectName(QStringLiteral("fmmDllConfig"));
  setWindowTitle(Utf8(texts::kDllConfigCaption));
  auto* grid = new QGridLayout(this);
  int row = 0;

  ioDelay_ = NumberEdit(this, "DllTransactionTimeouValue", 0, 10000);
  grid->addWidget(new QLabel(Utf8(texts::kIoDelayLabel), this), row, 0);
  grid->addWidget(ioDelay_, row++, 1);
  enableLog_ = new QCheckBox(Utf8(texts::kEnableLogLabel), this);
  enableLog_->setObjectName(QStringLiteral("EnableLogCheckBox"));
  enableLog_->setToolTip(Utf8(texts::kEnableLogHint));
  grid->addWidget(enableLog_, row++, 0, 1, 2);

  auto* buildBox = new QGroupBox(Utf8(texts::kBuildTypeLabel), this);
  buildBox->setObjectName(QStringLiteral("BuldTypeRadioBox"));
  auto* buildLayout = new QVBoxLayout(buildBox);
  auto* buildGroup = new QButtonGroup(buildBox);
  // Each radio button's group id is its index, 0..2. That index is the value stored in
  // EnableKVForTest.
  const char* kinds[] = {texts::kBuildTypeNominal, texts::kBuildTypeMars, texts::kBuildTypePc};
  for (int i = 0; i < 3; ++i) {
    buildType_[i] = new QRadioButton(Utf8(kinds[i]), buildBox);
    buildGroup->addButton(buildType_[i], i);
    buildLayout->addWidget(buildType_[i]);
  }
  grid->addWidget(buildBox, row++, 0, 1, 2);

  kvComPort_ = NumberEdit(this, "KVComPortEdit", 1, 20);
  grid->addWidget(new QLabel(Utf8(texts::kReferencePortLabel), this), row, 0);
  grid->addWidget(kvComPort_, row++, 1);
  kv31Use_ = new QCheckBox(Utf8(texts::kUseKv31Label), this);
  kv31Use_->setObjectName(QStringLiteral("KV31UseCheckBox"));
  grid->addWidget(kv31Use_, row++, 0, 1, 2);
  templateAddress_ = NumberEdit(this, "BuildTemplateDeviceAddress", 1, 20);
  grid->addWidget(new QLabel(Utf8(texts::kTemplateAddressLabel), this), row, 0);
  grid->addWidget(templateAddress_, row++, 1);
  bestLimit_ = new QCheckBox(Utf8(texts::kBestLimitLabel), this);
  bestLimit_->setObjectName(QStringLiteral("BestSwitchLimitCheckBox"));
  grid->addWidget(bestLimit_, row++, 0, 1, 2);
  auto* save = new QPushButton(Utf8(texts::kSave), this);
  save->setObjectName(QStringLiteral("ButtonSave"));
  grid->addWidget(save, row++, 1);
  connect(save, &QPushButton::clicked, this, &TfmmDllConfig::SaveClick);

  address_ = NumberEdit(this, "AddressEdit", 1, 20);
  auto* setAddress = new QPushButton(Utf8(texts::kSet), this);
  setAddress->setObjectName(QStringLiteral("ButtonSetAddress"));
  grid->addWidget(new QLabel(Utf8(texts::kAddress), this), row, 0);
  grid->addWidget(address_, row, 1);
  grid->addWidget(setAddress, row++, 2);
  connect(setAddress, &QPushButton::clicked, this, &TfmmDllConfig::SetAddressClick);

  calendar_ = new QCalendarWidget(this);
  calendar_->setObjectName(QStringLiteral("MonthCalendar1"));
  time_ = new QDateTimeEdit(QTime::currentTime(), this);
  time_->setObjectName(QStringLiteral("DateTimePicker1"));
  time_->setDisplayFormat(QStringLiteral("HH:mm:ss"));
  auto* setClock = new QPushButton(Utf8(texts::kSet), this);
  setClock->setObjectName(QStringLiteral("ButtonSetClock"));
  // At this point `row` is one past the address row (9 here: rows 0..7 hold the left column and
  // row 8 the address). The calendar spans rows 0..7 of column 3, the time edit sits on row 8 and
  // the clock button on row 9.
  grid->addWidget(calendar_, 0, 3, row - 1, 1);
  grid->addWidget(time_, row - 1, 3);
  grid->addWidget(setClock, row, 3);
  connect(setClock, &QPushButton::clicked, this, &TfmmDllConfig::SetClockClick);
  KeepPlaced(this, TPlacement::Standard);
}

// Loading before every exec means each showing starts from the stored values, so edits left
// unsaved from an earlier showing are discarded.
void TfmmDllConfig::ShowConfig() {
  LoadValues();
  exec();
}

void TfmmDllConfig::LoadValues() {
  ioDelay_->setValue(settings::IODelay.Read());
  enableLog_->setChecked(settings::EnableLog.Read() != 0);
  const int build = settings::EnableKVForTest.Read();
  // A stored build type outside 0..2 falls back to the first button. For example, 5 selects button
  // 0, and the next save writes 0.
  buildType_[build >= 0 && build < 3 ? build : 0]->setChecked(true);
  kvComPort_->setValue(settings::EnergyMonitorPort.Read());
  // The check box is inverted against the setting: it is shown checked when AllowKV33 is 0, and
  // SaveClick writes 0 for checked.
  kv31Use_->setChecked(settings::AllowKV33.Read() == 0);
  templateAddress_->setValue(settings::BuildTemplateDeviceAddress.Read());
  // Only a stored value of exactly 1 shows as checked. Any other value shows unchecked and is
  // written as 0 on the next save.
  bestLimit_->setChecked(settings::regKVAllowBestLimit.Read() == 1);
}

// Each field is written as soon as it is read. Nothing is rolled back if a later step fails.
void TfmmDllConfig::SaveClick() {
  int32_t delay = ioDelay_->value();
  settings::IODelay.Write(delay);
  // The pause goes to the library as well as to the settings, so it applies without a restart.
  xSetDLLConfig(IO_CFG_REQUEST_PAUSE, &delay);
  settings::EnableLog.Write(enableLog_->isChecked() ? 1 : 0);
  int32_t trace = LibraryTraceValue(enableLog_->isChecked());
  xSetDLLConfig(IO_CFG_TRACE, &trace);
  // The group is exclusive, and LoadValues always checks one button, so exactly one index is
  // written.
  for (int i = 0; i < 3; ++i)
    if (buildType_[i]->isChecked()) settings::EnableKVForTest.Write(i);
  settings::EnergyMonitorPort.Write(kvComPort_->value());
  settings::AllowKV33.Write(kv31Use_->isChecked() ? 0 : 1);
  settings::BuildTemplateDeviceAddress.Write(templateAddress_->value());
  settings::regKVAllowBestLimit.Write(bestLimit_->isChecked() ? 1 : 0);
  // The speed code 4 is written on every save. No widget sets it.
  settings::EnergyMonitorPortSpeed.Write(4);
}

// Each step below is addressed with 0xFF. Whatever happened earlier, the address change is still
// attempted at the end.
void TfmmDllConfig::SetAddressClick() {
  if (!RequireWorkingChannel()) return;
  const int32_t channel = ChannelOf(ChannelA);
  const auto notSet = [] { Messages().ShowError(Utf8(texts::kAddressNotSet)); };
  // The single device on the line: found at whatever speed, told the
  // port's speed, asked its address. A failed step is reported and the next
  // one still runs.
  const uint32_t former = comGetSpeed(channel);
  uint32_t found = 0;
  // A return of 1 with `found` still 0 counts as failure, and none of the speed steps run in that
  // case.
  if (comCheckDeviceAllSpeed(channel, &found) == 1 && found != 0) {
    if (comSetSpeed(channel, found) != 1) notSet();
    if (ipcSetCanalSpeed(channel, former, 0) != 1) notSet();
    uint16_t current = 0;
    if (kvGetAddress(channel, 0xFF, &current) != 1) notSet();
  } else {
    notSet();
  }
  // On success the edit moves on by one, e.g. 5 becomes 6, ready for the next device. At 20 the
  // spin box keeps 20 because 21 is out of range.
  if (ipcChangeAddress(channel, 0xFF, address_->value()) == 1)
    address_->setValue(address_->value() + 1);
  else
    notSet();
}

// A missing callback or a cancelled prompt (no address) returns silently. The type query confirms
// that a device answers at that address before the time is sent.
void TfmmDllConfig::SetClockClick() {
  if (!askAddress_) return;
  const std::optional<int> address = askAddress_();
  if (!address) return;
  const int32_t channel = ChannelOf(ChannelA);
  TSensorType identity{};
  if (ipcGetType(channel, *address, &identity) != 1) {
    Messages().ShowError(Utf8(texts::kDeviceNotFoundAtAddress));
    return;
  }
  // The time picker was set to the current time when the dialog was built and is not refreshed, so
  // it shows that moment unless the user edits it.
  const QDate d = calendar_->selectedDate();
  const QTime t = time_->time();
  TSystemTime time{};
  time.wYear = static_cast<uint16_t>(d.year());
  time.wMonth = static_cast<uint16_t>(d.month());
  time.wDay = static_cast<uint16_t>(d.day());
  // Qt numbers Monday..Sunday as 1..7. The modulo turns Sunday's 7 into 0, giving 0 (Sunday) .. 6.
  // Milliseconds stay 0 from the value-initialisation above.
  time.wDayOfWeek = static_cast<uint16_t>(d.dayOfWeek() % 7);
  time.wHour = static_cast<uint16_t>(t.hour());
  time.wMinute = static_cast<uint16_t>(t.minute());
  time.wSecond = static_cast<uint16_t>(t.second());
  // The clock command runs without a request pause by itself; the
  // process-wide pause other threads use is left alone.
  if (ipcSetTime(channel, *address, &time) != 1) Messages().ShowError(Utf8(texts::kClockNotSet));
}

}  // namespace morvell
