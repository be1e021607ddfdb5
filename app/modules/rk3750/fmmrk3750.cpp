/*
 * The ADC module window: identity, data and mode labels with a mode lamp, radio buttons for the
 * module's modes, status lamps, the filter register, calibration, table transfer with progress,
 * and a hidden table editor. OpenReads sets the caption, reads the configuration to get the
 * confirmed mode, and enables the filter and password controls only from kNewFirmware. Each
 * reading pass updates the lamps and labels, and moves the mode buttons when the answered mode
 * changes. Module sequences go through Run, which disables the shared controls with SetBusy and
 * restores them when the sequence completes. The table can be read from the module, loaded from a
 * file, edited, saved or written back.
 */
#include "modules/rk3750/fmmrk3750.h"

#include "adcdisplay.h"
#include "core/appstate.h"
#include "core/messages.h"
#include "core/messageservice.h"
#include "core/textencoding.h"
#include "core/utf8text.h"
#include "modules/modulecontrols.h"
#include "modules/moduleidentity.h"
#include "modules/modulelamp.h"
#include "modules/moduletexts.h"
#include "rk3750texts.h"
#include "tablefile.h"
#include "ui/questions.h"

#include <QButtonGroup>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>

namespace morvell {
namespace {

namespace texts = rk3750::texts;

// White marks labels that are live during reading or a table transfer; silver marks idle ones.
const QString kWhite = QStringLiteral("QLabel { background: white; }");
const QString kSilver = QStringLiteral("QLabel { background: silver; }");

// Empty or unparsable text gives 0.0.
double Number(const QLineEdit* edit) {
  bool ok = false;
  const double v = edit->text().trimmed().toDouble(&ok);
  return ok ? v : 0.0;
}

// A null title gives a box with no title.
QGroupBox* Group(const QString& name, const char* title, QWidget* parent) {
  auto* group = new QGroupBox(title ? Utf8(title) : QString(), parent);
  group->setObjectName(name);
  return group;
}

}  // namespace

TfmRK3750::TfmRK3750(QWidget* parent) : TModuleWindow(IO_RK3750, parent) {
  setObjectName(QStringLiteral("fmRK3750"));
  auto* outer = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  left->addWidget(IdentityGroup());
  auto* middle = new QHBoxLayout;
  auto* column = new QVBoxLayout;
  column->addWidget(MakeDataGroup());
  column->addWidget(MakeModeGroup());
  column->addStretch(1);
  middle->addLayout(column);
  auto* statusGroup = Group(QStringLiteral("GroupStatus"), nullptr, this);
  auto* sgrid = new QGridLayout(statusGroup);
  // StatusLamps() must have an entry for each lamp index, since the hint is taken by the same
  // index.
  for (size_t i = 0; i < lamps_.size(); ++i) {
    lamps_[i] = MakeLamp(QStringLiteral("StatusLamp%1").arg(i), statusGroup);
    lamps_[i]->setToolTip(Utf8(rk3750::StatusLamps()[i].hint));
    sgrid->addWidget(lamps_[i], static_cast<int>(i), 0);
    sgrid->addWidget(new QLabel(Utf8(rk3750::StatusLamps()[i].hint), statusGroup), static_cast<int>(i), 1);
  }
  middle->addWidget(statusGroup);
  left->addLayout(middle);
  auto* settingsRow = new QHBoxLayout;
  settingsRow->addWidget(MakeFilterGroup());
  settingsRow->addWidget(MakeCalibrationGroup());
  left->addLayout(settingsRow);
  left->addWidget(MakeTableGroup());

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ReadButton());
  reset_ = ModuleButton(QStringLiteral("ButtonReset"), moduletexts::kReset, this, moduletexts::kResetHint);
  restart_ = ModuleButton(QStringLiteral("ButtonRestart"), texts::kRestart, this);
  password_ = ModuleButton(QStringLiteral("ButtonPassword"), texts::kPassword, this);
  buttons->addWidget(reset_);
  buttons->addWidget(restart_);
  buttons->addWidget(password_);
  left->addLayout(buttons);
  outer->addLayout(left);
  outer->addWidget(MakeEditor());

  // Reset stays disabled until a reading cycle starts; ReadingStarted enables it and
  // ReadingStopped disables it again.
  reset_->setEnabled(false);
  connect(reset_, &QPushButton::clicked, this, &TfmRK3750::ResetClick);
  connect(restart_, &QPushButton::clicked, this, &TfmRK3750::RestartClick);
  connect(password_, &QPushButton::clicked, this, &TfmRK3750::PasswordClick);
}

QWidget* TfmRK3750::MakeDataGroup() {
  auto* group = Group(QStringLiteral("GroupData"), nullptr, this);
  auto* grid = new QGridLayout(group);
  data_ = ModuleValue(QStringLiteral("LabelData"), group, 220);
  mode_ = ModuleValue(QStringLiteral("LabelMode"), group, 220);
  // Rich text, because ShowData writes HTML spans into this label.
  mode_->setTextFormat(Qt::RichText);
  modeLamp_ = MakeLamp(QStringLiteral("LampMode"), group);
  modeLamp_->setToolTip(Utf8(texts::kModeLampHint));
  for (QLabel* l : {data_, mode_}) l->setStyleSheet(kSilver);
  grid->addWidget(data_, 0, 0, 1, 2);
  grid->addWidget(modeLamp_, 1, 0);
  grid->addWidget(mode_, 1, 1);
  return group;
}

QWidget* TfmRK3750::MakeModeGroup() {
  auto* group = Group(QStringLiteral("GroupMode"), texts::kModeGroup, this);
  modeBox_ = group;
  auto* grid = new QGridLayout(group);
  modeGroup_ = new QButtonGroup(this);
  int i = 0;
  // Buttons are placed five per column. Each button's id in the group is its mode code, which is
  // also its key in modeButtons_.
  for (const rk3750::TAdcMode& m : rk3750::AdcModes()) {
    auto* button = new QRadioButton(Utf8(m.button), group);
    button->setObjectName(QStringLiteral("RadioMode%1").arg(m.code));
    modeGroup_->addButton(button, m.code);
    modeButtons_[m.code] = button;
    grid->addWidget(button, i % 5, i / 5);
    ++i;
  }
  // Only a click of the user's changes the mode; the program sets the
  // buttons without one.
  connect(modeGroup_, &QButtonGroup::idClicked, this, [this](int code) {
    if (userMode_) ModeClicked(code);
  });
  return group;
}

QWidget* TfmRK3750::MakeFilterGroup() {
  auto* group = Group(QStringLiteral("GroupFilter"), texts::kFilterRegister, this);
  auto* row = new QHBoxLayout(group);
  filter_ = ModuleEdit(QStringLiteral("EditFilter"), group);
  filterSet_ = ModuleButton(QStringLiteral("ButtonFilterSet"), texts::kSet, group);
  filterRead_ = ModuleButton(QStringLiteral("ButtonFilterRead"), texts::kRead, group);
  row->addWidget(filter_);
  row->addWidget(filterSet_);
  row->addWidget(filterRead_);
  connect(filterSet_, &QPushButton::clicked, this, &TfmRK3750::FilterSetClick);
  connect(filterRead_, &QPushButton::clicked, this, &TfmRK3750::FilterReadClick);
  return group;
}

QWidget* TfmRK3750::MakeCalibrationGroup() {
  auto* group = Group(QStringLiteral("GroupCalibration"), texts::kCalibrationGroup, this);
  auto* grid = new QGridLayout(group);
  externalZero_ = new QRadioButton(Utf8(texts::kExternalZero), group);
  externalZero_->setObjectName(QStringLiteral("RadioExternalZero"));
  externalGain_ = new QRadioButton(Utf8(texts::kExternalGain), group);
  externalGain_->setObjectName(QStringLiteral("RadioExternalGain"));
  internal_ = new QRadioButton(Utf8(texts::kInternal), group);
  internal_->setObjectName(QStringLiteral("RadioInternal"));
  internal_->setChecked(true);
  calibrationStart_ = ModuleButton(QStringLiteral("ButtonCalibrationStart"), texts::kStart, group);
  calibrationStop_ = ModuleButton(QStringLiteral("ButtonCalibrationStop"), texts::kCancel, group);
  grid->addWidget(externalZero_, 0, 0);
  grid->addWidget(externalGain_, 1, 0);
  grid->addWidget(internal_, 2, 0);
  grid->addWidget(calibrationStart_, 0, 1);
  grid->addWidget(calibrationStop_, 1, 1);
  connect(calibrationStart_, &QPushButton::clicked, this, &TfmRK3750::CalibrationStartClick);
  connect(calibrationStop_, &QPushButton::clicked, this, &TfmRK3750::CalibrationStopClick);
  return group;
}

QWidget* TfmRK3750::MakeTableGroup() {
  auto* group = Group(QStringLiteral("GroupTable"), texts::kTableGroup, this);
  auto* grid = new QGridLayout(group);
  tableRead_ = ModuleButton(QStringLiteral("ButtonTableRead"), texts::kRead, group);
  tableLoad_ = ModuleButton(QStringLiteral("ButtonTableLoad"), texts::kLoad, group);
  tableNew_ = ModuleButton(QStringLiteral("ButtonTableNew"), texts::kNew, group);
  progress_ = new QProgressBar(group);
  progress_->setObjectName(QStringLiteral("ProgressTable"));
  // The bar counts blocks from 0 to kBlocks; ShowProgress sets it to the number of the last block.
  progress_->setRange(0, rk3750::kBlocks);
  progress_->setValue(0);
  pass_ = ModuleValue(QStringLiteral("LabelPass"), group, 40);
  result_ = ModuleValue(QStringLiteral("LabelResult"), group, 60);
  for (QLabel* l : {pass_, result_}) l->setStyleSheet(kSilver);
  grid->addWidget(tableRead_, 0, 0);
  grid->addWidget(tableLoad_, 0, 1);
  grid->addWidget(tableNew_, 0, 2);
  grid->addWidget(progress_, 1, 0, 1, 2);
  grid->addWidget(pass_, 1, 2);
  grid->addWidget(result_, 1, 3);
  connect(tableRead_, &QPushButton::clicked, this, &TfmRK3750::ReadTable);
  // Loading from the table group also opens the editor; the editor's own load passes false because
  // the editor is already visible.
  connect(tableLoad_, &QPushButton::clicked, this, [this] { LoadTable(true); });
  connect(tableNew_, &QPushButton::clicked, this, &TfmRK3750::NewTable);
  return group;
}

QWidget* TfmRK3750::MakeEditor() {
  auto* group = Group(QStringLiteral("GroupEditor"), texts::kEditorGroup, this);
  editor_ = group;
  auto* layout = new QVBoxLayout(group);
  auto* fields = new QGridLayout;
  start_ = new QSpinBox(group);
  start_->setObjectName(QStringLiteral("EditStart"));
  // These ranges bound the start and step values that EditorInfo can pass on.
  start_->setRange(-128, 127);
  step_ = new QSpinBox(group);
  step_->setObjectName(QStringLiteral("EditStep"));
  step_->setRange(0, 255);
  name_ = ModuleEdit(QStringLiteral("EditName"), group);
  fields->addWidget(new QLabel(Utf8(texts::kStartTemperature), group), 0, 0);
  fields->addWidget(start_, 0, 1);
  fields->addWidget(new QLabel(Utf8(texts::kStep), group), 0, 2);
  fields->addWidget(step_, 0, 3);
  fields->addWidget(new QLabel(Utf8(texts::kName), group), 0, 4);
  fields->addWidget(name_, 0, 5);
  layout->addLayout(fields);
  // Entry i sits at row i / kColumns and column i % kColumns; GridValues and SetGrid use the same
  // mapping.
  grid_ = new QTableWidget(rk3750::kEntries / rk3750::kColumns, rk3750::kColumns, group);
  grid_->setObjectName(QStringLiteral("GridTable"));
  QStringList columns, rows;
  for (int c = 1; c <= rk3750::kColumns; ++c) columns << QString::number(c);
  for (int r = 1; r <= rk3750::kEntries / rk3750::kColumns; ++r) rows << QString::number(r);
  grid_->setHorizontalHeaderLabels(columns);
  grid_->setVerticalHeaderLabels(rows);
  grid_->horizontalHeader()->setDefaultSectionSize(70);
  grid_->setMinimumWidth(360);
  layout->addWidget(grid_);
  auto* buttons = new QGridLayout;
  editorLoad_ = ModuleButton(QStringLiteral("ButtonEditorLoad"), texts::kLoad, group);
  editorSave_ = ModuleButton(QStringLiteral("ButtonEditorSave"), texts::kSave, group);
  editorNew_ = ModuleButton(QStringLiteral("ButtonEditorNew"), texts::kNew, group);
  editorWrite_ = ModuleButton(QStringLiteral("ButtonEditorWrite"), texts::kSet, group);
  editorRead_ = ModuleButton(QStringLiteral("ButtonEditorRead"), texts::kRead, group);
  editorExit_ = ModuleButton(QStringLiteral("ButtonEditorExit"), texts::kExit, group);
  QPushButton* all[] = {editorLoad_, editorSave_, editorNew_, editorWrite_, editorRead_, editorExit_};
  for (int i = 0; i < 6; ++i) buttons->addWidget(all[i], i / 3, i % 3);
  layout->addLayout(buttons);
  connect(editorLoad_, &QPushButton::clicked, this, [this] { LoadTable(false); });
  connect(editorSave_, &QPushButton::clicked, this, &TfmRK3750::SaveTable);
  connect(editorNew_, &QPushButton::clicked, this, &TfmRK3750::NewTable);
  connect(editorWrite_, &QPushButton::clicked, this, &TfmRK3750::WriteTable);
  // The editor is hidden for the read; ReadTable's completion shows it again, with the table or
  // without it.
  connect(editorRead_, &QPushButton::clicked, this, [this] {
    ShowEditor(false);
    ReadTable();
  });
  connect(editorExit_, &QPushButton::clicked, this, [this] { ShowEditor(false); });
  // The editor stays hidden until a new table, a read or a load shows it.
  group->hide();
  return group;
}

// Opening: the caption with version and serial number, the configuration
// read (its mode on the buttons), the filter and password from software 7.
bool TfmRK3750::OpenReads() {
  // Identity strip entries 1, 2 and 3 are placed after the series, version and serial texts.
  const auto strip = IdentityStripTexts(ModuleIdentity());
  setWindowTitle(Utf8(texts::kCaptionPrefix) + Utf8(texts::kSeries) + strip[1] + Utf8(texts::kCaptionVersion) +
                 strip[2] + Utf8(texts::kCaptionSerial) + strip[3]);
  ShowEditor(false);
  // The buttons are cleared first, so a failed opening leaves no mode selected.
  SetModeButtons(0);
  progress_->setValue(0);
  pass_->clear();
  result_->clear();
  const int32_t channel = Channel();
  const int address = Address();
  auto block = std::make_shared<std::optional<TAdcConfig>>();
  // The outcome is ignored; only whether the block arrived decides the opening.
  RunAndWait([=](const TEngineContext&) {
    *block = TRk3750Engine(channel, address).ReadConfig();
    return TEngineOutcome{};
  });
  if (!*block) {
    MsgConfigurationReadFailed(IO_RK3750, address);
    return false;
  }
  // Byte 0 of the configuration is the mode; it becomes the confirmed mode that failed changes
  // return to.
  confirmedMode_ = (**block)[0];
  SetModeButtons(confirmedMode_);
  // The filter and password controls are enabled only when the module reports at least
  // kNewFirmware.
  const bool newFirmware = Software() >= TRk3750Engine::kNewFirmware;
  for (QWidget* w : {static_cast<QWidget*>(filter_), static_cast<QWidget*>(filterSet_),
                     static_cast<QWidget*>(filterRead_), static_cast<QWidget*>(password_)})
    w->setEnabled(newFirmware);
  return true;
}

void TfmRK3750::ClearData() {
  data_->clear();
  mode_->clear();
  SetLook(modeLamp_, modules::kLookOff);
  for (QLabel* lamp : lamps_) SetLook(lamp, modules::kLookOff);
}

TModuleWindow::TPass TfmRK3750::ReadPass() {
  return PassOf(TRk3750Engine(Channel(), Address()).ReadData(), [this](const TAdcData& d) { ShowData(d); });
}

// lastSeenMode_ is reset so the first answer with a non-zero mode moves the buttons.
void TfmRK3750::ReadingStarted() {
  lastSeenMode_ = 0;
  restart_->setEnabled(false);
  reset_->setEnabled(true);
  for (QLabel* l : {data_, mode_}) l->setStyleSheet(kWhite);
}

// Stopping also clears the mode buttons, so no mode is shown as selected while idle.
void TfmRK3750::ReadingStopped(bool) {
  restart_->setEnabled(true);
  reset_->setEnabled(false);
  for (QLabel* l : {data_, mode_}) l->setStyleSheet(kSilver);
  SetModeButtons(0);
}

void TfmRK3750::ShowData(const TAdcData& bytes) {
  const rk3750::TAdcAnswer a = rk3750::AnswerOf(bytes);
  const auto looks = rk3750::StatusLooks(a.status1, a.status2);
  for (size_t i = 0; i < lamps_.size(); ++i) SetLook(lamps_[i], looks[i]);
  SetLook(modeLamp_, rk3750::ModeLampLook(a.mode));
  // Buttons are set only when the mode changes: answers with modes 0, 3, 3 set them once, on the
  // 3.
  if (a.mode != lastSeenMode_) SetModeButtons(a.mode);
  lastSeenMode_ = a.mode;
  data_->setText(Utf8(rk3750::DataText(a.mode, a.value)));
  // The mode text is escaped because the label renders HTML; an exceeded range adds the red text.
  QString label = Utf8(rk3750::ModeLabel(a.mode)).toHtmlEscaped();
  if (rk3750::RangeExceeded(a.status1))
    label += QStringLiteral("<span style=\"color:red\">%1</span>").arg(Utf8(texts::kExceeded).toHtmlEscaped());
  mode_->setText(QStringLiteral("<span style=\"color:black; white-space:pre\">%1</span>").arg(label));
}

// Exclusivity is lifted so every button can be unchecked for a mode that has none. userMode_ is
// false during the change so the idClicked handler does nothing.
void TfmRK3750::SetModeButtons(int mode) {
  userMode_ = false;
  modeGroup_->setExclusive(false);
  for (auto& [code, button] : modeButtons_) button->setChecked(code == mode);
  modeGroup_->setExclusive(true);
  userMode_ = true;
}

// checkedId is -1 when nothing is checked, and the confirmed mode is used then.
int TfmRK3750::CheckedMode() const {
  const int id = modeGroup_->checkedId();
  return id >= 0 ? id : confirmedMode_;
}

// While busy, the mode box, table buttons, calibration, read button and editor are all disabled. A
// table sequence also lights the pass and result labels and resets the progress when it starts.
void TfmRK3750::SetBusy(bool busy, bool table) {
  const bool idle = !busy;
  for (QWidget* w : {static_cast<QWidget*>(modeBox_), static_cast<QWidget*>(tableRead_),
                     static_cast<QWidget*>(tableLoad_), static_cast<QWidget*>(tableNew_),
                     static_cast<QWidget*>(calibrationStart_), static_cast<QWidget*>(calibrationStop_),
                     static_cast<QWidget*>(ReadButton()), static_cast<QWidget*>(editor_)})
    w->setEnabled(idle);
  if (!table) return;
  for (QLabel* l : {pass_, result_}) l->setStyleSheet(busy ? kWhite : kSilver);
  if (busy) {
    progress_->setValue(0);
    pass_->clear();
    result_->clear();
  }
}

// Refuses while another sequence runs and returns whether this one started. A second click during
// a transfer therefore sends nothing.
bool TfmRK3750::Run(QPushButton* button, bool table, TModuleOperations::TJob job,
                    std::function<void(const TEngineOutcome&)> done) {
  if (OperationWorker().Running()) return false;
  SetBusy(true, table);
  RunOperation(button, std::move(job), [this, table, done](const TEngineOutcome& outcome) {
    SetBusy(false, table);
    if (done) done(outcome);
  });
  // RunOperation can decline to start, so the worker state is checked again here.
  if (OperationWorker().Running()) return true;
  SetBusy(false, table);  // not started
  return false;
}

void TfmRK3750::ShowProgress(int block, bool ok) {
  pass_->setText(QString::number(block));
  result_->setText(Utf8(ok ? texts::kOk : texts::kError));
  progress_->setValue(block);
}

void TfmRK3750::ShowEditor(bool visible) { editor_->setVisible(visible); }

void TfmRK3750::ModeClicked(int mode) {
  // Byte 0 is the mode; byte 1 stays 0 on older software.
  TAdcConfig block{static_cast<uint8_t>(mode), 0};
  // The filter edit goes through TruncatedField with the bounds 0 and 255 before the byte cast.
  if (Software() >= TRk3750Engine::kNewFirmware) block[1] = static_cast<uint8_t>(TruncatedField(Number(filter_), 0, 255));
  const int32_t channel = Channel();
  const int address = Address();
  auto confirmed = std::make_shared<std::optional<int>>();
  // A null button, since a mode change has no button of its own to disable.
  const bool started = Run(nullptr, false, [=](const TEngineContext& steps) {
    return TRk3750Engine(channel, address).ChangeMode(block, *confirmed, steps);
  }, [this, confirmed](const TEngineOutcome&) {
    // The engine fills confirmed only when the module confirmed the new mode.
    if (*confirmed) confirmedMode_ = **confirmed;
    SetModeButtons(confirmedMode_);  // a failed change returns to the confirmed mode
  });
  if (!started) SetModeButtons(confirmedMode_);  // another sequence runs: nothing was sent
}

// Writing the filter reuses the mode change with the mode currently shown, since both share one
// configuration block.
void TfmRK3750::FilterSetClick() { ModeClicked(CheckedMode()); }

void TfmRK3750::FilterReadClick() {
  const int32_t channel = Channel();
  const int address = Address();
  auto value = std::make_shared<std::optional<int>>();
  Run(filterRead_, false, [=](const TEngineContext&) { return TRk3750Engine(channel, address).ReadFilter(*value); },
      [this, value](const TEngineOutcome&) {
        if (*value) filter_->setText(QString::number(**value));  // a failed read leaves the edit
      });
}

// Returns 0 for older software. An empty result from AskPassword makes the caller stop before
// anything is sent.
std::optional<uint32_t> TfmRK3750::CalibrationPassword(int software) {
  // Older programs take calibration commands without a password.
  if (software < TRk3750Engine::kNewFirmware) return 0u;
  return AskPassword();
}

void TfmRK3750::CalibrationStartClick() {
  // Zero and gain are chosen by their radio; anything else is internal calibration.
  const TCalibration kind = externalZero_->isChecked()   ? TCalibration::ExternalZero
                            : externalGain_->isChecked() ? TCalibration::ExternalGain
                                                         : TCalibration::Internal;
  const int software = Software();
  const auto password = CalibrationPassword(software);
  if (!password) return;
  const int32_t channel = Channel();
  const int address = Address();
  // The job always reports success, whatever the module answered.
  Run(calibrationStart_, false, [=](const TEngineContext&) {
    TRk3750Engine(channel, address).StartCalibration(kind, software, *password);
    return TEngineOutcome{};
  });
}

void TfmRK3750::CalibrationStopClick() {
  const int software = Software();
  const auto password = CalibrationPassword(software);
  if (!password) return;
  const int32_t channel = Channel();
  const int address = Address();
  Run(calibrationStop_, false, [=](const TEngineContext&) {
    TRk3750Engine(channel, address).StopCalibration(software, *password);
    return TEngineOutcome{};
  });
}

void TfmRK3750::ResetClick() {
  const int32_t channel = Channel();
  const int address = Address();
  // The reset goes through RunOperation directly, so SetBusy leaves the other controls enabled.
  RunOperation(reset_, [=](const TEngineContext&) {
    TRk3750Engine(channel, address).ResetStatus();
    return TEngineOutcome{};
  });
}

void TfmRK3750::RestartClick() {
  const int32_t channel = Channel();
  const int address = Address();
  RunOperation(restart_, [=](const TEngineContext& steps) {
    TRk3750Engine(channel, address).Restart(steps);
    return TEngineOutcome{};
  });
}

void TfmRK3750::PasswordClick() {
  // A cancelled prompt returns before anything is sent.
  const auto passwords = AskOldAndNewPassword();
  if (!passwords) return;
  const int32_t channel = Channel();
  const int address = Address();
  const auto [oldPassword, newPassword] = *passwords;
  RunOperation(password_, [=](const TEngineContext&) {
    return TRk3750Engine(channel, address).SetPassword(oldPassword, newPassword);
  });
}

void TfmRK3750::NewTable() {
  // clearContents removes the items, so GridValues then passes empty text for each cell.
  grid_->clearContents();
  name_->clear();
  start_->setValue(0);
  step_->setValue(0);
  ShowEditor(true);
}

void TfmRK3750::ReadTable() {
  const int32_t channel = Channel();
  const int address = Address();
  auto read = std::make_shared<std::optional<TTableRead>>();
  // Progress is reported from the engine context, so it is queued to the window's thread; the
  // QPointer drops reports that arrive after the window is gone.
  QPointer<TfmRK3750> self(this);
  const TTableProgress progress = [self](int block, bool ok) {
    QMetaObject::invokeMethod(self.data(), [self, block, ok] { if (self) self->ShowProgress(block, ok); },
                              Qt::QueuedConnection);
  };
  Run(tableRead_, true, [=](const TEngineContext& steps) {
    return TRk3750Engine(channel, address).ReadTable(*read, progress, steps);
  }, [this, read](const TEngineOutcome&) {
    // A failed read leaves the grid and fields unchanged, but the editor is shown either way.
    if (*read) {
      SetGrid(rk3750::MicrovoltsOf((*read)->codes));
      const rk3750::TTableInfo info = rk3750::InfoOf((*read)->info);
      start_->setValue(info.start);
      step_->setValue(info.step);
      // An empty name shows kNoName; otherwise the name is decoded from Windows-1251.
      name_->setText(info.name.empty() ? Utf8(texts::kNoName)
                                       : FromWindows1251(QByteArray::fromStdString(info.name)));
    }
    ShowEditor(true);
  });
}

void TfmRK3750::WriteTable() {
  rk3750::TMicrovolts values{};
  // CheckEditor shows its own error, so a refusal needs no further message here.
  if (!CheckEditor(values)) return;
  const auto codes = rk3750::CodesOf(values);
  if (!codes) return;  // refused by the check above
  const rk3750::TBlock info = rk3750::InfoBlockOf(EditorInfo());
  // The production mode is read now and passed to the write as close.
  const bool close = ProductionMode();
  const int32_t channel = Channel();
  const int address = Address();
  QPointer<TfmRK3750> self(this);
  const TTableProgress progress = [self](int block, bool ok) {
    QMetaObject::invokeMethod(self.data(), [self, block, ok] { if (self) self->ShowProgress(block, ok); },
                              Qt::QueuedConnection);
  };
  // The editor stays hidden during the write and reopens on completion, whatever the outcome.
  ShowEditor(false);
  // Copied out of the optional so the job holds its own table.
  const rk3750::TCodeTable table = *codes;
  Run(editorWrite_, true, [=](const TEngineContext& steps) {
    return TRk3750Engine(channel, address).WriteTable(table, info, close, progress, steps);
  }, [this](const TEngineOutcome&) { ShowEditor(true); });
}

void TfmRK3750::SaveTable() {
  rk3750::TMicrovolts values{};
  if (!CheckEditor(values)) return;
  const QString path = Messages().AskSaveFileName(Utf8(texts::kSave), Utf8(texts::kFileFilter), QStringLiteral("tbl"));
  if (path.isEmpty()) return;
  std::array<int16_t, rk3750::kEntries> numbers{};
  // The values are narrowed to int16_t after CheckEditor has passed them through FirstOutOfRange.
  for (size_t i = 0; i < numbers.size(); ++i) numbers[i] = static_cast<int16_t>(values[i]);
  const auto bytes = rk3750::TableFileBytes(EditorInfo(), numbers);
  // Replaced through a temporary file: a failed save keeps the old one.
  QSaveFile file(path);
  // A file that cannot be opened shows the create error and leaves any existing file as it was.
  if (!file.open(QIODevice::WriteOnly)) {
    Messages().ShowError(Utf8(texts::kFileCreateFailed));
    return;
  }
  const auto size = static_cast<qint64>(bytes.size());
  // A short write or a failed commit shows the write error, and the old file stays in place.
  if (file.write(reinterpret_cast<const char*>(bytes.data()), size) != size || !file.commit())
    Messages().ShowError(Utf8(texts::kFileWriteFailed));
}

void TfmRK3750::LoadTable(bool showEditor) {
  const QString path = Messages().AskOpenFileName(Utf8(texts::kLoad), Utf8(texts::kFileFilter));
  if (path.isEmpty()) return;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    Messages().ShowError(Utf8(texts::kFileOpenFailed));
    return;
  }
  // At most kFileSize bytes are read; ParseTableFile decides what a shorter file means.
  const QByteArray bytes = file.read(static_cast<qint64>(rk3750::kFileSize));
  const auto table = rk3750::ParseTableFile(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                            static_cast<size_t>(bytes.size()));
  if (!table) {
    Messages().ShowError(Utf8(texts::kFileReadFailed));
    return;
  }
  // An unmarked file asks for confirmation, and declining stops before any field changes.
  if (!table->marked && !Messages().Confirm(Utf8(texts::kUnmarkedFile), Utf8(texts::kUnmarkedFileCaption))) return;
  start_->setValue(table->info.start);
  step_->setValue(table->info.step);
  name_->setText(FromWindows1251(QByteArray::fromStdString(table->info.name)));
  rk3750::TMicrovolts values{};
  for (size_t i = 0; i < values.size(); ++i) values[i] = table->values[i];
  SetGrid(values);
  if (showEditor) ShowEditor(true);
}

rk3750::TTableInfo TfmRK3750::EditorInfo() const {
  // The name is encoded to Windows-1251, the form the file and the module take.
  return {start_->value(), step_->value(), ToWindows1251(name_->text()).toStdString()};
}

rk3750::TMicrovolts TfmRK3750::GridValues() const {
  rk3750::TMicrovolts values{};
  for (int i = 0; i < rk3750::kEntries; ++i) {
    // A missing cell is passed to CellNumber as empty text.
    const QTableWidgetItem* item = grid_->item(i / rk3750::kColumns, i % rk3750::kColumns);
    values[static_cast<size_t>(i)] = rk3750::CellNumber(item ? item->text().toStdString() : std::string());
  }
  return values;
}

void TfmRK3750::SetGrid(const rk3750::TMicrovolts& values) {
  for (int i = 0; i < rk3750::kEntries; ++i) {
    const QString text = QString::number(values[static_cast<size_t>(i)]);
    const int row = i / rk3750::kColumns, column = i % rk3750::kColumns;
    // Existing items are reused, and missing ones are created, for example after NewTable.
    if (QTableWidgetItem* item = grid_->item(row, column)) item->setText(text);
    else grid_->setItem(row, column, new QTableWidgetItem(text));
  }
}

// The header fields are checked before the grid, and the first cell out of range is reported by
// its row and column.
bool TfmRK3750::CheckEditor(rk3750::TMicrovolts& values) {
  if (const char* error = rk3750::TableCheck(EditorInfo())) {
    Messages().ShowError(Utf8(error));
    return false;
  }
  values = GridValues();
  if (const auto cell = rk3750::FirstOutOfRange(values)) {
    Messages().ShowError(Utf8(texts::kCellOutOfRange).arg(cell->row).arg(cell->column));
    return false;
  }
  return true;
}

// Closing waits for a running sequence (a table write runs to its end) and
// hides the editor.
void TfmRK3750::done(int result) {
  TModuleWindow::done(result);
  // The editor is hidden only after the base close has returned.
  ShowEditor(false);
}

}  // namespace morvell
