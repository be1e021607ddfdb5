/*
 * Builds and drives the modal transducer configuration dialog. The dialog shows the groups that
 * fit the model group reported by engine_, fills the widgets from the engine's values, and turns
 * the edited widgets back into a TSensorConfigValues for writing. Every device exchange (opening,
 * Read, Write) goes through Run, which runs the engine call on worker_ and hands the outcome back
 * to a callback on the GUI thread. ShowGroups finds several panels by the object names given in
 * the constructor, so a name changed in one place must change in the other.
 */
#include "config/fmmsensorconfig.h"

#include "config/sensorconfigtexts.h"
#include "core/commandtable.h"
#include "core/messages.h"
#include "core/utf8text.h"
#include "core/windowregistry.h"
#include "devices/devicechoice.h"
#include "ui/numberfields.h"
#include "ui/placement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace morvell {
namespace {

QGroupBox* Group(const char* name, const QString& title, QWidget* parent) {
  auto* box = new QGroupBox(title, parent);
  box->setObjectName(QLatin1String(name));
  return box;
}

QCheckBox* Box(const QString& name, const QString& caption, QWidget* parent) {
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(name);
  return box;
}

// A number field whose value the engine takes into 0..255.
QDoubleSpinBox* Number(const char* name, QWidget* parent) {
  auto* field = new QDoubleSpinBox(parent);
  field->setObjectName(QLatin1String(name));
  field->setRange(-1e6, 1e6);
  field->setDecimals(3);
  return field;
}

}  // namespace

TfmSensorConfig::TfmSensorConfig(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("fmSensorConfig"));
  setWindowTitle(Utf8(sensorconfigtexts::kCaption));
  setToolTip(Utf8(sensorconfigtexts::kCaption));
  auto* layout = new QVBoxLayout(this);

  auto* events = Group("GroupBoxTU1", Utf8(sensorconfigtexts::kJournalGroup), this);
  auto* eventGrid = new QGridLayout(events);
  // The first column holds seven event boxes, the unbound NotUsed box in row 7, and then a second
  // column of eight. This keeps both columns eight rows tall.
  for (int i = 0; i < 7; ++i) {
    events1_[i] = Box(QLatin1String(sensorconfigtexts::kEventBoxes1[i].control), Utf8(sensorconfigtexts::kEventBoxes1[i].caption), events);
    eventGrid->addWidget(events1_[i], i, 0);
  }
  auto* unused = Box(QStringLiteral("NotUsed"), Utf8(sensorconfigtexts::kNotUsed), events);  // bound to nothing
  eventGrid->addWidget(unused, 7, 0);
  for (int i = 0; i < 8; ++i) {
    events2_[i] = Box(QLatin1String(sensorconfigtexts::kEventBoxes2[i].control), Utf8(sensorconfigtexts::kEventBoxes2[i].caption), events);
    eventGrid->addWidget(events2_[i], i, 1);
  }
  layout->addWidget(events);

  auto* masks = Group("pc18GroupBox", QString(), this);
  auto* masksLayout = new QHBoxLayout(masks);
  auto* setpoints = Group("SetpointsGroup", Utf8(sensorconfigtexts::kSetpointsGroup), masks);
  auto* setpointGrid = new QGridLayout(setpoints);
  for (int i = 0; i < 16; ++i) {
    // Setpoint box i stands for bit i of setpointMask. It is laid out in two rows of eight, so box
    // 9 (i = 8) sits at row 1, column 0.
    setpoints_[i] = Box(QStringLiteral("Set%1").arg(i + 1), QString::number(i + 1), setpoints);
    setpointGrid->addWidget(setpoints_[i], i / 8, i % 8);
  }
  auto* telesignals = Group("TelesignalGroup", Utf8(sensorconfigtexts::kTelesignalGroup), masks);
  auto* tsGrid = new QGridLayout(telesignals);
  for (int i = 0; i < 8; ++i) {
    telesignals_[i] = Box(QStringLiteral("TS%1").arg(i + 1), QString::number(i + 1), telesignals);
    tsGrid->addWidget(telesignals_[i], i / 4, i % 4);
  }
  masksLayout->addWidget(setpoints);
  masksLayout->addWidget(telesignals);
  layout->addWidget(masks);

  // This group gets no title. ShowGroups looks it up by the name GroupBox1 to show or hide the
  // contact-noise field.
  auto* bounce = Group("GroupBox1", QString(), this);
  auto* bounceLayout = new QHBoxLayout(bounce);
  bounceLayout->addWidget(new QLabel(Utf8(sensorconfigtexts::kContactNoise), bounce));
  contactNoise_ = Number("TSContactNoiseTimeCalc", bounce);
  KeepInByte(contactNoise_);
  bounceLayout->addWidget(contactNoise_);
  layout->addWidget(bounce);

  auto* box2 = Group("GroupBox2", Utf8(sensorconfigtexts::kSlicesGroup), this);
  auto* box2Layout = new QHBoxLayout(box2);
  periods_ = new QWidget(box2);
  auto* periodGrid = new QGridLayout(periods_);
  fixPeriod_ = Number("FixPeriod", periods_);
  powerPeriod_ = Number("PowerPeriod", periods_);
  KeepInByte(fixPeriod_);
  KeepInByte(powerPeriod_);
  periodGrid->addWidget(new QLabel(Utf8(sensorconfigtexts::kFixPeriod), periods_), 0, 0);
  periodGrid->addWidget(fixPeriod_, 0, 1);
  periodGrid->addWidget(new QLabel(Utf8(sensorconfigtexts::kPowerPeriod), periods_), 1, 0);
  periodGrid->addWidget(powerPeriod_, 1, 1);
  // LeftPanel and periods_ share one slot of the row. ShowGroups shows exactly one of them, and
  // the same holds for GroupBox3 and slices_.
  auto* leftPanel = new QFrame(box2);  // covers the periods
  leftPanel->setObjectName(QStringLiteral("LeftPanel"));
  slices_ = new QWidget(box2);
  auto* sliceGrid = new QGridLayout(slices_);
  framesType_ = new QComboBox(slices_);
  framesType_->setObjectName(QStringLiteral("FramesType"));
  framesType_->setToolTip(Utf8(sensorconfigtexts::kPowerKindHint));
  framesType_->addItems({Utf8(sensorconfigtexts::kPowerConsumed), Utf8(sensorconfigtexts::kPowerBoth), Utf8(sensorconfigtexts::kPowerAll)});
  periodTime_ = Number("PeriodTime", slices_);
  KeepInByte(periodTime_);
  sliceGrid->addWidget(framesType_, 0, 0, 1, 2);
  sliceGrid->addWidget(new QLabel(Utf8(sensorconfigtexts::kSliceInterval), slices_), 1, 0);
  sliceGrid->addWidget(periodTime_, 1, 1);
  auto* box3 = new QFrame(box2);  // covers the power slices
  box3->setObjectName(QStringLiteral("GroupBox3"));
  box2Layout->addWidget(periods_);
  box2Layout->addWidget(leftPanel);
  box2Layout->addWidget(slices_);
  box2Layout->addWidget(box3);
  layout->addWidget(box2);

  auto* buttons = new QHBoxLayout;
  getButton_ = new QPushButton(Utf8(sensorconfigtexts::kReadButton), this);
  getButton_->setObjectName(QStringLiteral("GetButton"));
  getButton_->setToolTip(Utf8(sensorconfigtexts::kReadHint));
  setButton_ = new QPushButton(Utf8(sensorconfigtexts::kWriteButton), this);
  setButton_->setObjectName(QStringLiteral("SetButton"));
  setButton_->setToolTip(Utf8(sensorconfigtexts::kWriteHint));
  // Without this, pressing Enter in a number field would press a default button and start a read
  // or a write.
  getButton_->setAutoDefault(false);
  setButton_->setAutoDefault(false);
  buttons->addWidget(getButton_);
  buttons->addWidget(setButton_);
  layout->addLayout(buttons);
  connect(getButton_, &QPushButton::clicked, this, &TfmSensorConfig::GetButtonClick);
  connect(setButton_, &QPushButton::clicked, this, &TfmSensorConfig::SetButtonClick);
  KeepPlaced(this, TPlacement::Standard);
}

// Each visibility pair is set as a complement, so one of the two widgets in a pair is always
// shown. The event journal group appears only for TConfigGroup::Other, and the contact-noise group
// appears for every other group. The setpoint and telesignal masks appear only for Variant18 and
// Variant05Or517.
void TfmSensorConfig::ShowGroups() {
  const TConfigGroup g = engine_.Group();
  const bool masks = g == TConfigGroup::Variant18 || g == TConfigGroup::Variant05Or517;
  // findChild returns null for an unknown name, and the result is used without a check. These
  // names must match the ones set in the constructor.
  findChild<QWidget*>(QStringLiteral("GroupBoxTU1"))->setVisible(g == TConfigGroup::Other);
  findChild<QWidget*>(QStringLiteral("pc18GroupBox"))->setVisible(masks);
  findChild<QWidget*>(QStringLiteral("GroupBox1"))->setVisible(g != TConfigGroup::Other);
  const bool coverSlices = !UsesSliceBlock(g);
  const bool coverPeriods = g == TConfigGroup::Variant06;
  findChild<QWidget*>(QStringLiteral("GroupBox3"))->setVisible(coverSlices);
  slices_->setVisible(!coverSlices);
  findChild<QWidget*>(QStringLiteral("LeftPanel"))->setVisible(coverPeriods);
  periods_->setVisible(!coverPeriods);
}

void TfmSensorConfig::Fill() {
  const TSensorConfigValues v = engine_.Values();
  // Bit i of each mask checks box i. For example, setpointMask 0x0005 checks boxes 1 and 3 (bits 0
  // and 2). Only bits 0..6 of eventMask1 are shown, because it has seven boxes.
  for (int i = 0; i < 16; ++i) setpoints_[i]->setChecked((v.setpointMask >> i) & 1);
  for (int i = 0; i < 8; ++i) telesignals_[i]->setChecked((v.telesignalMask >> i) & 1);
  for (int i = 0; i < 7; ++i) events1_[i]->setChecked((v.eventMask1 >> i) & 1);
  for (int i = 0; i < 8; ++i) events2_[i]->setChecked((v.eventMask2 >> i) & 1);
  fixPeriod_->setValue(v.fixPeriod);
  powerPeriod_->setValue(v.powerPeriod);
  contactNoise_->setValue(v.contactNoise);
  framesType_->setCurrentIndex(v.powerKindIndex);
  periodTime_->setValue(v.sliceInterval);
}

// This is the inverse of Fill. Each checked box ORs its bit into the mask, so checked boxes 1 and
// 3 of the setpoints give 1 | 4 = 5. The spin box values and the combo index are copied as they
// are.
TSensorConfigValues TfmSensorConfig::Edited() const {
  TSensorConfigValues v;
  for (int i = 0; i < 16; ++i)
    if (setpoints_[i]->isChecked()) v.setpointMask = static_cast<uint16_t>(v.setpointMask | (1u << i));
  for (int i = 0; i < 8; ++i)
    if (telesignals_[i]->isChecked()) v.telesignalMask = static_cast<uint8_t>(v.telesignalMask | (1u << i));
  for (int i = 0; i < 7; ++i)
    if (events1_[i]->isChecked()) v.eventMask1 = static_cast<uint8_t>(v.eventMask1 | (1u << i));
  for (int i = 0; i < 8; ++i)
    if (events2_[i]->isChecked()) v.eventMask2 = static_cast<uint8_t>(v.eventMask2 | (1u << i));
  v.fixPeriod = fixPeriod_->value();
  v.powerPeriod = powerPeriod_->value();
  v.contactNoise = contactNoise_->value();
  v.powerKindIndex = framesType_->currentIndex();
  v.sliceInterval = periodTime_->value();
  return v;
}

void TfmSensorConfig::Run(const QString& activity, std::function<TEngineOutcome(const TEngineContext&)> job,
                          std::function<void(const TEngineOutcome&)> done) {
  // The outcome is shared between the two lambdas. The job writes it on the worker, and done reads
  // it afterwards, after this function has returned.
  auto outcome = std::make_shared<TEngineOutcome>();
  worker_.SetActivity(activity);
  const bool started = worker_.Start(
      [job, outcome](TWorkerContext& context) {
        *outcome = job(WorkerEngineContext(context));
      },
      [outcome, done] { done(*outcome); });
  // When the worker refuses to start, done still runs, with a failed outcome. Callers therefore
  // always get their clean-up, such as re-enabling the write button.
  if (!started) done(TEngineOutcome{}.Fail());
}

bool TfmSensorConfig::OpenForDevice(int32_t channel, int address, const std::optional<TSensorType>& identity) {
  // A busy worker means the device sequence has not ended, so opening is refused.
  if (worker_.Running()) return false;
  TEngineOutcome read;
  Run(
      Utf8(sensorconfigtexts::kReading),
      [this, channel, address, identity](const TEngineContext& steps) {
        return engine_.Open(channel, address, identity, steps);
      },
      [&read](const TEngineOutcome& outcome) { read = outcome; });
  // This blocks until the opening sequence ends. The groups and values below need the engine state
  // that Open leaves behind.
  worker_.Wait();
  if (!read.ok) {
    ShowOutcome(read);
    return false;
  }
  ShowGroups();
  Fill();
  exec();
  return true;
}

void TfmSensorConfig::GetButtonClick() {
  if (worker_.Running()) return;
  Run(
      Utf8(sensorconfigtexts::kReading), [this](const TEngineContext& steps) { return engine_.Read(steps); },
      [this](const TEngineOutcome& outcome) {
        if (outcome.ok) Fill();
        ShowOutcome(outcome);
      });
}

void TfmSensorConfig::SetButtonClick() {
  if (worker_.Running()) return;
  // The write button stays disabled until the done callback runs, including the immediate failure
  // path in Run.
  setButton_->setEnabled(false);
  // The values are taken on the GUI thread before the job starts. The worker only sees this copy,
  // never the widgets.
  const TSensorConfigValues values = Edited();
  Run(
      Utf8(sensorconfigtexts::kWriting), [this, values](const TEngineContext& steps) { return engine_.Write(values, steps); },
      [this](const TEngineOutcome& outcome) {
        setButton_->setEnabled(true);
        ShowOutcome(outcome);
      });
}

void RegisterSensorConfigWindow(TWindowRegistry& registry) {
  registry.RegisterWindow(QStringLiteral("TfmSensorConfig"), [](QWidget* main) { return new TfmSensorConfig(main); });
  // The command answers false when no window is registered under that name or when OpenForDevice
  // fails.
  registry.RegisterCommand(CommandName(TCommand::SensorConfig), [&registry](const TOpenRequest& r) {
    auto* window = registry.Find<TfmSensorConfig>(QStringLiteral("TfmSensorConfig"));
    return window && window->OpenForDevice(r.channel, r.address, r.identity);
  }, TCommandOpening{.ask = AskDeviceStep(TCapability::SensorConfig)});
}

void TfmSensorConfig::done(int result) {
  if (worker_.Running()) return;  // the device sequence ends first, and reports
  QDialog::done(result);
}

}  // namespace morvell
