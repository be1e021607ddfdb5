/*
 * Builds the library configuration window and runs its two device actions. LoadValues copies the
 * stored settings into the widgets, and SaveClick writes them back, also passing the request pause
 * and trace level straight to the library through xSetDLLConfig. SetAddressClick and SetClockClick
 * each build a TDllConfigEngine on channel A and give its job to RunAction. RunAction runs the job
 * on worker_ with the window disabled and the reading cycle stopped, then shows the outcome and
 * resumes reading. done holds back a close while the worker runs, and the end of the action
 * performs it with the stored result.
 */
#include "tools/dllconfig.h"

#include "channels/librarysetup.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "channels/channelslots.h"
#include "channels/channeltexts.h"
#include "core/mainwindowservice.h"
#include "core/messageservice.h"
#include "core/settingkeys.h"
#include "core/statefolder.h"
#include "core/utf8text.h"
#include "io4710.h"
#include "tools/dllconfigengine.h"
#include "ui/placement.h"

#include <memory>
#include <utility>

namespace morvell {
namespace {

// A spin box named for lookup, limited to the inclusive range low..high and owned by `parent`.
QSpinBox* NumberEdit(QWidget* parent, const char* name, int low, int high) {
  auto* edit = new QSpinBox(parent);
  edit->setObjectName(QLatin1String(name));
  edit->setRange(low, high);
  return edit;
}

}  // namespace

TfmmDllConfig::TfmmDllConfig(QWidget* parent, std::function<std::optional<int>()> askAddress)
    : QDialog(parent), askAddress_(std::move(askAddress)) {
  setObjectName(QStringLiteral("fmmDllConfig"));
  setWindowTitle(Utf8(texts::kDllConfigCaption));
  auto* grid = new QGridLayout(this);
  int row = 0;

  // `row` counts grid rows: a label goes at `row` and its edit at `row++`, so each setting takes
  // one row in columns 0 and 1.
  ioDelay_ = NumberEdit(this, "DllTransactionTimeouValue", 0, 10000);
  grid->addWidget(new QLabel(Utf8(texts::kIoDelayLabel), this), row, 0);
  grid->addWidget(ioDelay_, row++, 1);
  enableLog_ = new QCheckBox(Utf8(texts::kEnableLogLabel), this);
  enableLog_->setObjectName(QStringLiteral("EnableLogCheckBox"));
  enableLog_->setToolTip(Utf8(texts::kEnableLogHint));
  grid->addWidget(enableLog_, row++, 0, 1, 2);
  auto* stateFolder = new QLabel(Utf8(texts::kStateFolderLabel) + QDir::toNativeSeparators(StateFolder()), this);
  stateFolder->setObjectName(QStringLiteral("StateFolderLabel"));
  stateFolder->setTextInteractionFlags(Qt::TextSelectableByMouse);
  grid->addWidget(stateFolder, row++, 0, 1, 2);

  auto* buildBox = new QGroupBox(Utf8(texts::kBuildTypeLabel), this);
  buildBox->setObjectName(QStringLiteral("BuldTypeRadioBox"));
  auto* buildLayout = new QVBoxLayout(buildBox);
  // The button ids 0, 1 and 2 are the indexes that LoadValues and SaveClick store in
  // EnableKVForTest.
  auto* buildGroup = new QButtonGroup(buildBox);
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

  // The address row also uses column 2 for its own button, so the edit and its action sit side by
  // side.
  address_ = NumberEdit(this, "AddressEdit", 1, 20);
  auto* setAddress = new QPushButton(Utf8(texts::kSet), this);
  setAddress->setObjectName(QStringLiteral("ButtonSetAddress"));
  grid->addWidget(new QLabel(Utf8(texts::kAddress), this), row, 0);
  grid->addWidget(address_, row, 1);
  grid->addWidget(setAddress, row++, 2);
  connect(setAddress, &QPushButton::clicked, this, &TfmmDllConfig::SetAddressClick);

  calendar_ = new QCalendarWidget(this);
  calendar_->setObjectName(QStringLiteral("MonthCalendar1"));
  // Only the time of day comes from this edit, starting at the current time; the date comes from
  // the calendar.
  time_ = new QDateTimeEdit(QTime::currentTime(), this);
  time_->setObjectName(QStringLiteral("DateTimePicker1"));
  time_->setDisplayFormat(QStringLiteral("HH:mm:ss"));
  auto* setClock = new QPushButton(Utf8(texts::kSet), this);
  setClock->setObjectName(QStringLiteral("ButtonSetClock"));
  // The calendar spans column 3 from row 0 down to the row above the address row, the time edit
  // sits on the address row, and its button sits on a new row below.
  grid->addWidget(calendar_, 0, 3, row - 1, 1);
  grid->addWidget(time_, row - 1, 3);
  grid->addWidget(setClock, row, 3);
  connect(setClock, &QPushButton::clicked, this, &TfmmDllConfig::SetClockClick);
  KeepPlaced(this, TPlacement::Standard);
}

void TfmmDllConfig::ShowConfig() {
  LoadValues();
  exec();
}

void TfmmDllConfig::LoadValues() {
  ioDelay_->setValue(settings::IODelay.Read());
  enableLog_->setChecked(settings::EnableLog.Read() != 0);
  const int build = settings::EnableKVForTest.Read();
  // A stored build type outside 0..2 falls back to the first button; a stored 5, for example,
  // checks the nominal type.
  buildType_[build >= 0 && build < 3 ? build : 0]->setChecked(true);
  kvComPort_->setValue(settings::EnergyMonitorPort.Read());
  // The box is inverted against the setting: it is checked when AllowKV33 is 0, and SaveClick
  // writes the inverse back.
  kv31Use_->setChecked(settings::AllowKV33.Read() == 0);
  templateAddress_->setValue(settings::BuildTemplateDeviceAddress.Read());
  // Only an exact 1 checks the box; any other stored value leaves it unchecked.
  bestLimit_->setChecked(settings::regKVAllowBestLimit.Read() == 1);
}

void TfmmDllConfig::SaveClick() {
  // The pause is kept in an int32_t variable because xSetDLLConfig takes a pointer. It is saved
  // and applied to the library at once, so a new pause takes effect without a restart.
  int32_t delay = ioDelay_->value();
  settings::IODelay.Write(delay);
  xSetDLLConfig(IO_CFG_REQUEST_PAUSE, &delay);
  settings::EnableLog.Write(enableLog_->isChecked() ? 1 : 0);
  // The library's trace value is derived from the checkbox by LibraryTraceValue rather than stored
  // directly.
  int32_t trace = LibraryTraceValue(enableLog_->isChecked());
  xSetDLLConfig(IO_CFG_TRACE, &trace);
  // The index of the checked radio button is stored. If none were checked the setting would be
  // left as it was, but LoadValues always checks one before the window is shown.
  for (int i = 0; i < 3; ++i)
    if (buildType_[i]->isChecked()) settings::EnableKVForTest.Write(i);
  settings::EnergyMonitorPort.Write(kvComPort_->value());
  settings::AllowKV33.Write(kv31Use_->isChecked() ? 0 : 1);
  settings::BuildTemplateDeviceAddress.Write(templateAddress_->value());
  settings::regKVAllowBestLimit.Write(bestLimit_->isChecked() ? 1 : 0);
  // EnergyMonitorPortSpeed is written as 4 on every save, whatever the widgets hold.
  settings::EnergyMonitorPortSpeed.Write(4);
}

// The action's outcome is shown once it has ended; the reading cycle waits
// meanwhile, and the buttons with it.
template <class Job, class Done>
void TfmmDllConfig::RunAction(Job job, Done done) {
  // A second action started while one runs is ignored.
  if (worker_.Running()) return;
  TMainWindowService* main = MainWindowService();
  // StopReading reports whether reading was running, and that flag goes to ResumeReading so the
  // cycle is restored only if it was on before.
  const bool wasReading = main && main->StopReading(false);
  // The worker job writes the outcome and the finish callback reads it, so the shared pointer
  // keeps one object alive for both, whichever ends last.
  auto outcome = std::make_shared<TEngineOutcome>();
  // Disabling the whole window blocks every button and edit until the finish callback re-enables
  // it.
  setEnabled(false);
  const bool started = worker_.Start([job, outcome](TWorkerContext&) { *outcome = job(); },
                                     [this, outcome, done, wasReading] {
                                       setEnabled(true);
                                       ShowOutcome(*outcome);
                                       done(*outcome);
                                       // The main window service is looked up again at the end
                                       // instead of using the pointer taken at the start.
                                       if (TMainWindowService* m = MainWindowService()) m->ResumeReading(wasReading);
                                       // std::exchange takes the pending result and clears it in
                                       // one step. QDialog::done is called directly so the
                                       // override does not defer the close a second time.
                                       if (pendingClose_) QDialog::done(*std::exchange(pendingClose_, std::nullopt));
                                     });
  // When the worker does not start, no outcome is shown; the window is re-enabled and reading is
  // resumed right away.
  if (!started) {
    setEnabled(true);
    if (main) main->ResumeReading(wasReading);
  }
}

void TfmmDllConfig::SetAddressClick() {
  if (!RequireWorkingChannel()) return;
  // The engine and the address are captured by value, so the job does not read widgets from the
  // worker thread.
  const TDllConfigEngine engine(ChannelOf(ChannelA));
  const int address = address_->value();
  RunAction([engine, address] { return engine.SetAddress(address); },
            [this, address](const TEngineOutcome& outcome) {
              // After a success the edit moves on to the next address, for example 5 to 6, ready
              // for the next device. QSpinBox keeps the value at 20 or below.
              if (outcome.ok) address_->setValue(address + 1);
            });
}

void TfmmDllConfig::SetClockClick() {
  // The address question is not asked while an action runs, and with no `askAddress` the button
  // does nothing.
  if (!askAddress_ || worker_.Running()) return;
  const std::optional<int> address = askAddress_();
  if (!address) return;
  const QDate d = calendar_->selectedDate();
  const QTime t = time_->time();
  // Value-initialised, so any TSystemTime field not set below is zero.
  TSystemTime time{};
  time.wYear = static_cast<uint16_t>(d.year());
  time.wMonth = static_cast<uint16_t>(d.month());
  time.wDay = static_cast<uint16_t>(d.day());
  // QDate numbers the days Monday=1 through Sunday=7, and `% 7` turns Sunday into 0 while Monday
  // to Saturday keep 1 to 6.
  time.wDayOfWeek = static_cast<uint16_t>(d.dayOfWeek() % 7);
  time.wHour = static_cast<uint16_t>(t.hour());
  time.wMinute = static_cast<uint16_t>(t.minute());
  time.wSecond = static_cast<uint16_t>(t.second());
  const TDllConfigEngine engine(ChannelOf(ChannelA));
  // The clock action needs nothing after its outcome is shown, so its finish step is empty.
  RunAction([engine, a = *address, time] { return engine.SetClock(a, time); }, [](const TEngineOutcome&) {});
}

void TfmmDllConfig::done(int result) {
  // The action in progress is short: the window closes once it has ended.
  if (worker_.Running()) {
    // Only the latest requested result is kept; a second close request overwrites the first.
    pendingClose_ = result;
    return;
  }
  QDialog::done(result);
}

}  // namespace morvell
