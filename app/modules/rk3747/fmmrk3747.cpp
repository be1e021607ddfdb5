/*
 * The analog output module window: identity, a data group with five value labels, the status
 * group, a configuration group with four mode radios, rise and fall edits and an output value with
 * its unit. OpenReads reads the configuration on the engine before the window shows and puts its
 * mode, unit and times into the controls. Each reading pass decodes the module's answer into the
 * labels. Set sends the typed value as an output code, and Config writes rise, fall and mode with
 * a read-back comparison. CheckedMode is the shared state: it decides the unit text, the value
 * shown for a level and the code sent.
 */
#include "modules/rk3747/fmmrk3747.h"

#include "core/littleendian.h"
#include "core/messageservice.h"
#include "core/utf8text.h"
#include "modules/modulecontrols.h"
#include "modules/moduletexts.h"
#include "modules/rk3747/rk3747texts.h"
#include "modules/rules/analogoutput.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

namespace morvell {
namespace {

// Empty or unparsable text gives 0.0, so a value of "abc" is sent as 0.
double Number(const QLineEdit* edit) {
  bool ok = false;
  const double v = edit->text().trimmed().toDouble(&ok);
  return ok ? v : 0.0;
}

}  // namespace

TfmRK3747::TfmRK3747(QWidget* parent) : TModuleWindow(IO_RK3747, parent) {
  setObjectName(QStringLiteral("fmRK3747"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(IdentityGroup());
  auto* middle = new QHBoxLayout;
  auto* data = new QGroupBox(this);
  data->setObjectName(QStringLiteral("GroupData"));
  auto* grid = new QGridLayout(data);
  level_ = ModuleValue(QStringLiteral("LabelLevel"), data);
  final_ = ModuleValue(QStringLiteral("LabelFinal"), data);
  adc_ = ModuleValue(QStringLiteral("LabelAdc"), data);
  modeName_ = ModuleValue(QStringLiteral("LabelMode"), data);
  real_ = ModuleValue(QStringLiteral("LabelValue"), data);
  QLabel* values[] = {level_, final_, adc_, modeName_, real_};
  // The five value labels sit in one column, in the order of the array.
  for (int i = 0; i < 5; ++i) grid->addWidget(values[i], i, 0);
  middle->addWidget(data);
  middle->addWidget(MakeStatusGroup(modules::TStatusOwner::Rk3747));
  layout->addLayout(middle);

  auto* config = new QGroupBox(this);
  config->setObjectName(QStringLiteral("GroupConfig"));
  auto* cgrid = new QGridLayout(config);
  const char* names[] = {"0-10 V", "4-20 mA", "0-20 mA", "0-24 mA"};
  for (int i = 0; i < 4; ++i) {
    modes_[static_cast<size_t>(i)] = new QRadioButton(QLatin1String(names[i]), config);
    modes_[static_cast<size_t>(i)]->setObjectName(QStringLiteral("RadioMode%1").arg(i));
    cgrid->addWidget(modes_[static_cast<size_t>(i)], i, 0);
    // toggled fires for the button turning off as well, so only the one turning on updates the
    // unit.
    connect(modes_[static_cast<size_t>(i)], &QRadioButton::toggled, this, [this](bool on) {
      if (on) unit_->setText(QString::fromStdString(modules::UnitName(CheckedMode())));
    });
  }
  cgrid->addWidget(new QLabel(Utf8(moduletexts::k3747Rise), config), 0, 1);
  rise_ = ModuleEdit(QStringLiteral("EditRise"), config);
  cgrid->addWidget(rise_, 0, 2);
  cgrid->addWidget(new QLabel(Utf8(moduletexts::k3747Fall), config), 1, 1);
  fall_ = ModuleEdit(QStringLiteral("EditFall"), config);
  cgrid->addWidget(fall_, 1, 2);
  value_ = ModuleEdit(QStringLiteral("EditValue"), config);
  unit_ = new QLabel(config);
  unit_->setObjectName(QStringLiteral("LabelUnit"));
  cgrid->addWidget(value_, 3, 1);
  cgrid->addWidget(unit_, 3, 2);
  layout->addWidget(config);

  auto* buttons = new QHBoxLayout;
  set_ = ModuleButton(QStringLiteral("ButtonSet"), moduletexts::kSet, this);
  config_ = ModuleButton(QStringLiteral("ButtonConfig"), moduletexts::kConfiguration, this);
  buttons->addWidget(set_);
  buttons->addWidget(config_);
  buttons->addWidget(ReadButton());
  buttons->addWidget(MakeResetButton());
  layout->addLayout(buttons);
  connect(set_, &QPushButton::clicked, this, &TfmRK3747::SetClick);
  connect(config_, &QPushButton::clicked, this, &TfmRK3747::ConfigClick);
}

// Returns the index of the first checked radio, or 0 when none is checked, for example before a
// configuration has been read.
int TfmRK3747::CheckedMode() const {
  for (int i = 0; i < 4; ++i)
    if (modes_[static_cast<size_t>(i)]->isChecked()) return i;
  return 0;
}

bool TfmRK3747::OpenReads() {
  const int32_t channel = Channel();
  const int address = Address();
  // The job fills this shared slot in the engine context; it is read after RunAndWait returns.
  auto block = std::make_shared<std::optional<TDacConfig>>();
  const TEngineOutcome read = RunAndWait([=](const TEngineContext&) {
    *block = TRk3747Engine(channel, address).ReadConfig();
    return TEngineOutcome{};
  });
  if (!read.ok || !*block) return false;  // ends the opening silently
  FillConfig(**block);
  return true;
}

void TfmRK3747::FillConfig(const TDacConfig& block) {
  const TDacSettings s = DacSettingsOf(block);
  // A mode outside 0 to 3 leaves the radios as they were, and the unit then follows whatever is
  // checked.
  if (s.mode >= 0 && s.mode < 4) modes_[static_cast<size_t>(s.mode)]->setChecked(true);
  unit_->setText(QString::fromStdString(modules::UnitName(CheckedMode())));
  rise_->setText(QString::number(s.rise));
  fall_->setText(QString::number(s.fall));
}

void TfmRK3747::ClearData() {
  for (QLabel* l : {level_, final_, adc_, modeName_, real_}) l->clear();
}

TModuleWindow::TPass TfmRK3747::ReadPass() {
  return PassOf(TRk3747Engine(Channel(), Address()).ReadData(), [this](const auto& a) { ShowData(a); });
}

void TfmRK3747::ShowData(const TDacAnswer& a) {
  // Answer layout: level at bytes 0 and 1, final at 2 and 3, ADC at 4 and 5, all little-endian,
  // and the mode at byte 6. The bytes 0xFF 0x7F give a level of 32767.
  const auto level = LoadLe16(&a[0]);
  level_->setText(QString::number(level));
  final_->setText(QString::number(LoadLe16(&a[2])));
  adc_->setText(QString::number(LoadLe16(&a[4])));
  modeName_->setText(QString::fromStdString(modules::DacModeName(a[6])));
  // The value is computed with the window's checked mode, not with the mode byte in the answer.
  real_->setText(QString::fromStdString(modules::LevelText(level, CheckedMode())));
  ShowStatus(a[modules::kStatusByteIndex]);
}

void TfmRK3747::SetClick() {
  const double value = Number(value_);
  const int mode = CheckedMode();
  // The engine repeats this check; refusing here signals the bad input and sends nothing.
  if (!modules::OutputCode(value, mode)) {
    Messages().SignalBadInput();  // above the mode's full scale: refused, never wrapped
    return;
  }
  const int32_t channel = Channel();
  const int address = Address();
  // Channel and address are copied so the job never touches the window.
  RunOperation(set_, [=](const TEngineContext&) { return TRk3747Engine(channel, address).SetOutput(value, mode); });
}

void TfmRK3747::ConfigClick() {
  TDacSettings s;
  // Each time passes through TruncatedField with the bounds 0 and 0xFFFF before the 16-bit cast.
  s.rise = static_cast<uint16_t>(TruncatedField(Number(rise_), 0, 0xFFFF));
  s.fall = static_cast<uint16_t>(TruncatedField(Number(fall_), 0, 0xFFFF));
  s.mode = CheckedMode();
  const TDacConfig block = DacBlockOf(s);
  const int32_t channel = Channel();
  const int address = Address();
  auto kept = std::make_shared<std::optional<TDacConfig>>();
  RunOperation(config_, [=](const TEngineContext& steps) {
    return TRk3747Engine(channel, address).WriteConfig(block, *kept, steps);
  }, [this](const TEngineOutcome& outcome) {
    // The unit changes only when the write and its read-back comparison have both succeeded.
    if (outcome.ok) unit_->setText(QString::fromStdString(modules::UnitName(CheckedMode())));
  });
}

}  // namespace morvell
