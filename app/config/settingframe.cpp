/*
 * Builds a two-pane editor over the setting and output records held in the TSettingTCEngine it is
 * given. Each widget signal writes straight into the record behind the selected tab. The Show*
 * methods push record bytes back into the widgets. While they run, filling_ is set, so the signals
 * those widgets emit do not write back. Rebuild must run once the engine's device is known,
 * because it creates the tabs and the type list. Refresh re-shows the records after they change
 * underneath, such as after a read.
 */
#include "config/settingframe.h"

#include "config/settingtctexts.h"
#include "core/utf8text.h"
#include "ui/numberfields.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTableWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace morvell {
namespace {

using namespace settings;

// Upper bound of a 16-bit unsigned word, the width of the delay and hold time fields in the
// records.
constexpr int kWordMax = 65535;

// A spin box kept to 0..65535, so any stored word can be shown, and any typed value casts to
// uint16_t without wrapping.
QSpinBox* WordField(const char* name, QWidget* parent) {
  auto* field = new QSpinBox(parent);
  field->setObjectName(QLatin1String(name));
  KeepInRange(field, 0, kWordMax);
  return field;
}

// One checkable item per setting, row k standing for bit k of a mask word; all start unchecked,
// and ShowOutput sets their real state.
QListWidget* CheckList(const char* name, QWidget* parent) {
  auto* list = new QListWidget(parent);
  list->setObjectName(QLatin1String(name));
  for (int k = 0; k < kSettingCount; ++k) {
    auto* item = new QListWidgetItem(QString::number(k + 1), list);
    item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    item->setCheckState(Qt::Unchecked);
  }
  return list;
}

}  // namespace

TSettingFrame::TSettingFrame(TSettingTCEngine& engine, QWidget* parent) : QWidget(parent), engine_(engine) {
  setObjectName(QStringLiteral("SettingFrame"));
  auto* layout = new QHBoxLayout(this);

  auto* left = new QGroupBox(Utf8(settingtctexts::kSettingsPane), this);
  left->setObjectName(QStringLiteral("SettingGroupBox"));
  auto* leftLayout = new QVBoxLayout(left);
  settingTabs_ = new QTabBar(left);
  settingTabs_->setObjectName(QStringLiteral("SettingTabControl"));
  settingTabs_->setExpanding(false);
  settingTabs_->setUsesScrollButtons(true);
  leftLayout->addWidget(settingTabs_);
  auto* fields = new QGridLayout;
  type_ = new QComboBox(left);
  type_->setObjectName(QStringLiteral("SettingTypeComboBox"));
  value_ = new QDoubleSpinBox(left);
  value_->setObjectName(QStringLiteral("SettingValueCalcEdit"));
  // The field allows 0..65535 in shown units; RawFromShown narrows this further to what the
  // selected type's code can hold.
  KeepInRange(value_, 0.0, double(kWordMax));
  value_->setDecimals(3);
  // With keyboard tracking off, valueChanged fires only when typing is finished or an arrow is
  // used. Without this, a half-typed number would be converted and clamped, and ValueEdited would
  // rewrite the field under the user.
  value_->setKeyboardTracking(false);
  fields->addWidget(new QLabel(Utf8(settingtctexts::kTypeLabel), left), 0, 0);
  fields->addWidget(type_, 0, 1);
  fields->addWidget(new QLabel(Utf8(settingtctexts::kValueLabel), left), 1, 0);
  fields->addWidget(value_, 1, 1);
  leftLayout->addLayout(fields);
  auto* delayBox = new QGroupBox(Utf8(settingtctexts::kDelayGroup), left);
  delayBox->setObjectName(QStringLiteral("SettingDelayGroupBox"));
  auto* delayLayout = new QHBoxLayout(delayBox);
  delay_ = WordField("ActivateSettingCalcEdit", delayBox);
  delay_->setToolTip(Utf8(settingtctexts::kDelayHint));
  delayLayout->addWidget(delay_);
  leftLayout->addWidget(delayBox);
  auto* action = new QGroupBox(Utf8(settingtctexts::kActionGroup), left);
  action->setObjectName(QStringLiteral("TUStateRadioGroup"));
  auto* actionLayout = new QHBoxLayout(action);
  on_ = new QRadioButton(Utf8(settingtctexts::kActionOn), action);
  on_->setObjectName(QStringLiteral("TUStateOn"));
  off_ = new QRadioButton(Utf8(settingtctexts::kActionOff), action);
  off_->setObjectName(QStringLiteral("TUStateOff"));
  actionLayout->addWidget(on_);
  actionLayout->addWidget(off_);
  leftLayout->addWidget(action);
  timeGroup_ = new QGroupBox(left);
  timeGroup_->setObjectName(QStringLiteral("TimeGroup"));
  auto* timeLayout = new QGridLayout(timeGroup_);
  date_ = new QDateEdit(timeGroup_);
  date_->setObjectName(QStringLiteral("DateEdit"));
  // Years 2000..2127 are exactly what SetAlarmDate can store: 2000 plus a seven-bit year byte of
  // 0..127.
  date_->setDateRange(QDate(2000, 1, 1), QDate(2127, 12, 31));
  time_ = new QTimeEdit(timeGroup_);
  time_->setObjectName(QStringLiteral("TimeEdit"));
  time_->setDisplayFormat(QStringLiteral("HH:mm:ss"));
  milliseconds_ = new QSpinBox(timeGroup_);
  milliseconds_->setObjectName(QStringLiteral("MilliCalcEdit"));
  // 0..999 is the same range SetAlarmTime clamps milliseconds into.
  KeepInRange(milliseconds_, 0, 999);
  timeLayout->addWidget(new QLabel(Utf8(settingtctexts::kDateLabel), timeGroup_), 0, 0);
  timeLayout->addWidget(date_, 0, 1);
  timeLayout->addWidget(new QLabel(Utf8(settingtctexts::kTimeLabel), timeGroup_), 1, 0);
  timeLayout->addWidget(time_, 1, 1);
  timeLayout->addWidget(new QLabel(Utf8(settingtctexts::kMillisecondsLabel), timeGroup_), 2, 0);
  timeLayout->addWidget(milliseconds_, 2, 1);
  leftLayout->addWidget(timeGroup_);
  leftLayout->addStretch();
  layout->addWidget(left);

  auto* right = new QGroupBox(Utf8(settingtctexts::kOutputsPane), this);
  right->setObjectName(QStringLiteral("TUGroupBox"));
  auto* rightLayout = new QVBoxLayout(right);
  outputTabs_ = new QTabBar(right);
  outputTabs_->setObjectName(QStringLiteral("TUTabControl"));
  outputTabs_->setExpanding(false);
  rightLayout->addWidget(outputTabs_);
  auto* holdBox = new QGroupBox(Utf8(settingtctexts::kHoldGroup), right);
  holdBox->setObjectName(QStringLiteral("TUDelayGroupBox"));
  auto* holdLayout = new QHBoxLayout(holdBox);
  holdTime_ = WordField("HoldTimeCalcEdit", holdBox);
  holdTime_->setToolTip(Utf8(settingtctexts::kHoldHint));
  holdLayout->addWidget(holdTime_);
  rightLayout->addWidget(holdBox);
  auto* lists = new QGridLayout;
  notList_ = CheckList("NotCheckList", right);
  orList_ = CheckList("OrCheckList", right);
  andList_ = CheckList("AndCheckList", right);
  lists->addWidget(new QLabel(Utf8(settingtctexts::kNotList), right), 0, 0);
  lists->addWidget(new QLabel(Utf8(settingtctexts::kOrList), right), 0, 1);
  lists->addWidget(new QLabel(Utf8(settingtctexts::kAndList), right), 0, 2);
  lists->addWidget(notList_, 1, 0);
  lists->addWidget(orList_, 1, 1);
  lists->addWidget(andList_, 1, 2);
  grid_ = new QTableWidget(kSettingCount, 2, right);
  grid_->setObjectName(QStringLiteral("SettingGrid"));
  grid_->setHorizontalHeaderLabels({QStringLiteral("N"), Utf8(settingtctexts::kGridTitle)});
  grid_->verticalHeader()->hide();
  grid_->horizontalHeader()->setStretchLastSection(true);
  // The grid is read-only; a click on a row selects that setting's tab instead (see the
  // cellClicked connection).
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  lists->addWidget(grid_, 1, 3);
  rightLayout->addLayout(lists);
  layout->addWidget(right);

  // A click on another tab first lands what is being typed in the tab left.
  connect(settingTabs_, &QTabBar::tabBarClicked, this, [this] { TakeTypedValues(this); });
  connect(outputTabs_, &QTabBar::tabBarClicked, this, [this] { TakeTypedValues(this); });
  // currentChanged also fires while Rebuild removes and adds tabs. ShowSetting copes with index -1
  // through Setting()'s clamp to 0.
  connect(settingTabs_, &QTabBar::currentChanged, this, [this] { ShowSetting(); });
  connect(outputTabs_, &QTabBar::currentChanged, this, [this] { ShowOutput(); });
  // TypeChanged receives the combo index, which is the type code, or -1 when the combo is cleared
  // or shows no item.
  connect(type_, &QComboBox::currentIndexChanged, this, &TSettingFrame::TypeChanged);
  connect(value_, &QDoubleSpinBox::valueChanged, this, &TSettingFrame::ValueEdited);
  connect(delay_, &QSpinBox::valueChanged, this, [this](int v) {
    // The delay word is written as typed; filling_ keeps ShowSetting's own setValue from writing
    // back.
    if (!filling_) SetDelay(Setting(), static_cast<uint16_t>(v));
  });
  connect(on_, &QRadioButton::toggled, this, [this](bool checked) {
    // Only on_ is connected: choosing off_ unchecks on_, whose toggled(false) stores 0 in byte 8.
    if (!filling_) Setting()[8] = checked ? 1 : 0;
  });
  connect(holdTime_, &QSpinBox::valueChanged, this, [this](int v) {
    // Output() is null when there is no output tab, so the hold time then has no record to go to.
    if (!filling_ && Output()) SetHoldTime(*Output(), static_cast<uint16_t>(v));
  });
  connect(notList_, &QListWidget::itemChanged, this, [this](QListWidgetItem* i) { MaskItemChanged(TMask::Not, i); });
  connect(orList_, &QListWidget::itemChanged, this, [this](QListWidgetItem* i) { MaskItemChanged(TMask::Or, i); });
  connect(andList_, &QListWidget::itemChanged, this, [this](QListWidgetItem* i) { MaskItemChanged(TMask::And, i); });
  connect(date_, &QDateEdit::dateChanged, this, [this] { AlarmEdited(); });
  connect(time_, &QTimeEdit::timeChanged, this, [this] { AlarmEdited(); });
  connect(milliseconds_, &QSpinBox::valueChanged, this, [this] { AlarmEdited(); });
  // Selecting the tab fires currentChanged, which shows the clicked setting.
  connect(grid_, &QTableWidget::cellClicked, this, [this](int row, int) { settingTabs_->setCurrentIndex(row); });
}

// A tab index of -1 (no tab yet, or tabs being rebuilt) is clamped to 0, so the first record is
// used rather than indexing out of range.
TSetting& TSettingFrame::Setting() { return engine_.Records().settings[std::max(0, settingTabs_->currentIndex())]; }

// Null when no output tab is selected or the tab index lies beyond the engine's outputs, e.g. when
// OutputCount() is 0.
TTU* TSettingFrame::Output() {
  const int n = outputTabs_->currentIndex();
  auto& outputs = engine_.Records().outputs;
  return n >= 0 && n < static_cast<int>(outputs.size()) ? &outputs[n] : nullptr;
}

void TSettingFrame::Rebuild() {
  // Set for the whole rebuild: removing tabs and clearing the combo emit signals that must not
  // write into the records.
  filling_ = true;
  while (settingTabs_->count() > 0) settingTabs_->removeTab(0);
  while (outputTabs_->count() > 0) outputTabs_->removeTab(0);
  for (int n = 0; n < kSettingCount; ++n) settingTabs_->addTab(Utf8(settingtctexts::kSettingTab) + QString::number(n + 1));
  for (int n = 0; n < engine_.OutputCount(); ++n) outputTabs_->addTab(Utf8(settingtctexts::kOutputsPane) + QString::number(n + 1));
  type_->clear();
  // Items are added in type-code order, so a combo index equals the type code stored in byte 1.
  for (const std::string& name : TypeNames(engine_.Device())) type_->addItem(QString::fromStdString(name));
  settingTabs_->setCurrentIndex(0);
  outputTabs_->setCurrentIndex(0);
  // Cleared before Refresh, because each Show* method sets and clears filling_ itself.
  filling_ = false;
  Refresh();
}

void TSettingFrame::Refresh() {
  for (int n = 0; n < kSettingCount; ++n) ShowGridRow(n);
  ShowSetting();
  ShowOutput();
}

void TSettingFrame::ShowGridRow(int n) {
  const auto& names = TypeNames(engine_.Device());
  const int type = TypeOf(engine_.Records().settings[n]);
  grid_->setItem(n, 0, new QTableWidgetItem(QString::number(n + 1)));
  // A type code with no name in the device's list is shown as its number; for example, code 30 on
  // the 23-name transducer list shows "30".
  grid_->setItem(n, 1, new QTableWidgetItem(type < static_cast<int>(names.size()) ? QString::fromStdString(names[type]) : QString::number(type)));
}

void TSettingFrame::ShowSetting() {
  filling_ = true;
  const TSetting& s = Setting();
  const TSettingDevice device = engine_.Device();
  const int type = TypeOf(s);
  // A type beyond the combo's items selects -1, leaving the combo blank; TypeChanged ignores that
  // index.
  type_->setCurrentIndex(type < type_->count() ? type : -1);
  // Types that carry no value (telesignals, the module's types) leave the value field shown but
  // disabled.
  value_->setEnabled(!HasNoValue(device, type));
  value_->setValue(ShownFromRaw(device, type, ValueOf(s)));
  delay_->setValue(DelayOf(s));
  // Byte 8 reads as "on" only when it is exactly 1; any other value shows as off.
  on_->setChecked(s[8] == 1);
  off_->setChecked(s[8] != 1);
  // The time group is shown whenever the engine has alarms, but is editable only for the
  // alarm-clock type.
  const bool alarm = engine_.HasAlarms() && type == kAlarmClockType;
  timeGroup_->setVisible(engine_.HasAlarms());
  timeGroup_->setEnabled(alarm);
  // Alarms are indexed by the same tab as settings, so setting n edits alarm n.
  const TAlarmShown a = AlarmShownOf(engine_.Records().alarms[std::max(0, settingTabs_->currentIndex())]);
  date_->setDate(QDate(a.year, a.month, a.day));
  time_->setTime(QTime(a.hour, a.minute, a.second));
  milliseconds_->setValue(a.millisecond);
  filling_ = false;
}

void TSettingFrame::ShowOutput() {
  filling_ = true;
  const TTU* tu = Output();
  // With no output selected, a zeroed record fills the widgets, which are then disabled so nothing
  // is written.
  const TTU empty{};
  const TTU& o = tu ? *tu : empty;
  holdTime_->setValue(HoldTimeOf(o));
  const std::pair<QListWidget*, TMask> lists[] = {{notList_, TMask::Not}, {orList_, TMask::Or}, {andList_, TMask::And}};
  for (const auto& [list, mask] : lists) {
    const uint16_t bits = MaskOf(o, mask);
    // Bit k of the mask word checks row k; bits at kSettingCount and above are not shown.
    for (int k = 0; k < kSettingCount; ++k) list->item(k)->setCheckState((bits >> k) & 1 ? Qt::Checked : Qt::Unchecked);
    list->setEnabled(tu != nullptr);
  }
  holdTime_->setEnabled(tu != nullptr);
  filling_ = false;
}

// -1 comes from the combo being cleared or blank and must not be stored as a type byte.
void TSettingFrame::TypeChanged(int type) {
  if (filling_ || type < 0) return;
  TSetting& s = Setting();
  s[1] = static_cast<uint8_t>(type);
  // Valueless types and every module type get their value zeroed. A value left from the previous
  // type would otherwise be kept under the new type's meaning.
  if (HasNoValue(engine_.Device(), type) || engine_.Device() == TSettingDevice::Module) SetValue(s, 0);
  // Re-showing refreshes the grid name and the value field's enabled state and scale for the new
  // type.
  ShowGridRow(std::max(0, settingTabs_->currentIndex()));
  ShowSetting();
}

void TSettingFrame::ValueEdited() {
  if (filling_) return;
  TSetting& s = Setting();
  // Converts the shown quantity to the type's 16-bit code. For example, a transducer current of 70
  // A scales to 70000, which is kept as 65535 and marked clamped.
  const TRawValue v = RawFromShown(engine_.Device(), TypeOf(s), value_->value());
  SetValue(s, v.raw);
  if (v.clamped) {
    filling_ = true;
    // The field is rewritten to the value the stored code stands for, under filling_ so this
    // setValue does not call ValueEdited again.
    value_->setValue(v.corrected);
    filling_ = false;
  }
}

void TSettingFrame::MaskItemChanged(TMask mask, QListWidgetItem* item) {
  if (filling_ || !Output() || !item) return;
  // The item's row is the bit number; SetMaskBit ignores rows outside 0..kSettingCount-1.
  SetMaskBit(*Output(), mask, item->listWidget()->row(item), item->checkState() == Qt::Checked);
}

void TSettingFrame::AlarmEdited() {
  if (filling_) return;
  // The same tab clamp as in Setting(), so the alarm edited always belongs to the setting shown.
  auto& alarm = engine_.Records().alarms[std::max(0, settingTabs_->currentIndex())];
  const QDate d = date_->date();
  const QTime t = time_->time();
  // The date and time are both rewritten on any edit, each from all of its fields.
  SetAlarmDate(alarm, d.year(), d.month(), d.day());
  SetAlarmTime(alarm, t.hour(), t.minute(), t.second(), milliseconds_->value());
}

}  // namespace morvell
