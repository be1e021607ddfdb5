/*
 * Builds the RK3741 discrete output window and its configuration dialog. The window shows eight
 * lamps from the first byte of each read answer plus the status byte; SetClick packs the eight
 * check boxes into a bitmask and hands it with the mask combo's index to TRk3741Engine through
 * RunOperation, showing any read-back in the completion callback. The dialog keeps the last read
 * configuration and hold blocks: ShowConfig reads both before opening modally, Read refreshes
 * them, and Set writes the edited values merged with the cached configuration bytes and caches
 * them only after the write succeeds.
 */
#include "modules/rk3741/fmmrk3741.h"

#include "core/utf8text.h"
#include "core/windowregistry.h"
#include "modules/modulelamp.h"
#include "modules/modulecontrols.h"
#include "modules/moduletexts.h"
#include "modules/rk3741/rk3741texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace morvell {
// Widgets get object names so they can be found by name, as the tests do; the configuration button
// opens the registered configuration window for this window's channel and address, and does
// nothing when none is registered.
TfmRK3741::TfmRK3741(QWidget* parent) : TModuleWindow(IO_RK3741, parent) {
  setObjectName(QStringLiteral("fmRK3741"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(IdentityGroup());
  auto* middle = new QHBoxLayout;
  auto* outputs = new QGroupBox(this);
  outputs->setObjectName(QStringLiteral("GroupOutputs"));
  auto* grid = new QGridLayout(outputs);
  // Row i holds lamp i+1 in column 0 and its check box in column 1; names are numbered from 1.
  for (int i = 0; i < 8; ++i) {
    outputs_[static_cast<size_t>(i)] = MakeLamp(QStringLiteral("Output%1").arg(i + 1), outputs);
    boxes_[static_cast<size_t>(i)] = new QCheckBox(Utf8(moduletexts::k3741Output) + QString::number(i + 1), outputs);
    boxes_[static_cast<size_t>(i)]->setObjectName(QStringLiteral("CheckOutput%1").arg(i + 1));
    grid->addWidget(outputs_[static_cast<size_t>(i)], i, 0);
    grid->addWidget(boxes_[static_cast<size_t>(i)], i, 1);
  }
  mask_ = new QComboBox(outputs);
  mask_->setObjectName(QStringLiteral("ComboMask"));
  // The item's index is what SetClick passes as the operation, so the order of these items must
  // follow the operation codes.
  mask_->addItems({Utf8(moduletexts::k3741MaskNone), QStringLiteral("OR"), QStringLiteral("XOR"), QStringLiteral("AND"),
                   QStringLiteral("NOT")});
  grid->addWidget(mask_, 8, 0, 1, 2);
  middle->addWidget(outputs);
  middle->addWidget(MakeStatusGroup(modules::TStatusOwner::Rk3741));
  layout->addLayout(middle);

  auto* buttons = new QHBoxLayout;
  set_ = ModuleButton(QStringLiteral("ButtonSet"), moduletexts::kSet, this);
  auto* config = ModuleButton(QStringLiteral("ButtonConfig"), moduletexts::kConfiguration, this);
  auto* exit = ModuleButton(QStringLiteral("ButtonExit"), moduletexts::kExit, this);
  buttons->addWidget(set_);
  buttons->addWidget(ReadButton());
  buttons->addWidget(MakeResetButton());
  buttons->addWidget(config);
  buttons->addWidget(exit);
  layout->addLayout(buttons);
  connect(set_, &QPushButton::clicked, this, &TfmRK3741::SetClick);
  connect(exit, &QPushButton::clicked, this, &QDialog::reject);
  connect(config, &QPushButton::clicked, this, [this] {
    if (auto* cfg = Windows().Find<TfmRK3741Cfg>(QStringLiteral("TfmRK3741Cfg"))) cfg->ShowConfig(Channel(), Address());
  });
}

// Each opening starts with the first mask item selected.
bool TfmRK3741::OpenReads() {
  mask_->setCurrentIndex(0);
  return true;
}

// Only the output lamps are cleared; the status group is left alone.
void TfmRK3741::ClearData() {
  for (auto* l : outputs_) SetLook(l, modules::kLookOff);
}

// A failed read gives no answer; a present one is shown through ShowOutputs.
TModuleWindow::TPass TfmRK3741::ReadPass() {
  return PassOf(TRk3741Engine(Channel(), Address()).ReadOutputs(), [this](const auto& a) { ShowOutputs(a); });
}

// Bit i of byte 0 drives lamp i+1, e.g. 0x05 lights outputs 1 and 3.
void TfmRK3741::ShowOutputs(const TDOutAnswer& answer) {
  for (int i = 0; i < 8; ++i)
    SetLook(outputs_[static_cast<size_t>(i)], (answer[0] >> i) & 1 ? modules::kLookOn : modules::kLookOff);
  ShowStatus(answer[modules::kStatusByteIndex]);
}

// Unchecks every box however the reading stopped.
void TfmRK3741::ReadingStopped(bool) {
  for (auto* box : boxes_) box->setChecked(false);
}

// Box i+1 sets bit i, so boxes 1 and 4 give 0x09; read-back is asked only when periodic reading is
// off, and all inputs are copied before the worker starts so it never touches widgets.
void TfmRK3741::SetClick() {
  uint8_t value = 0;
  for (int i = 0; i < 8; ++i)
    if (boxes_[static_cast<size_t>(i)]->isChecked()) value = static_cast<uint8_t>(value | (1u << i));
  const int operation = mask_->currentIndex();
  const bool readBack = !Reading();
  const int32_t channel = Channel();
  const int address = Address();
  // Shared by the worker and the completion callback, so the read-back outlives the worker lambda.
  auto read = std::make_shared<std::optional<TDOutAnswer>>();
  RunOperation(set_, [=](const TEngineContext&) {
    return TRk3741Engine(channel, address).SetOutputs(operation, value, readBack, *read);
  }, [this, read](const TEngineOutcome&) {
    if (*read) ShowOutputs(**read);
  });
}

TfmRK3741Cfg::TfmRK3741Cfg(QWidget* parent) : TModuleDialog(parent) {
  setObjectName(QStringLiteral("fmRK3741Cfg"));
  setWindowTitle(Utf8(moduletexts::k3741CfgCaption));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  for (int i = 0; i < 8; ++i) {
    grid->addWidget(new QLabel(QString::number(i + 1), this), i, 0);
    hold_edits_[static_cast<size_t>(i)] = Edit(QStringLiteral("EditHold%1").arg(i + 1), this);
    grid->addWidget(hold_edits_[static_cast<size_t>(i)], i, 1);
  }
  unit_ = new QComboBox(this);
  unit_->setObjectName(QStringLiteral("ComboUnit"));
  unit_->addItems({QStringLiteral("Ms"), QStringLiteral("Sec")});
  grid->addWidget(unit_, 8, 0, 1, 2);
  grid->addWidget(new QLabel(Utf8(moduletexts::k3741Discreteness), this), 9, 0);
  discreteness_ = Edit(QStringLiteral("EditDiscreteness"), this);
  grid->addWidget(discreteness_, 9, 1);
  layout->addLayout(grid);
  auto* buttons = new QHBoxLayout;
  read_ = ModuleButton(QStringLiteral("ButtonRead"), moduletexts::kReadButton, this);
  set_ = ModuleButton(QStringLiteral("ButtonSet"), moduletexts::kSet, this);
  buttons->addWidget(read_);
  buttons->addWidget(set_);
  layout->addLayout(buttons);
  connect(read_, &QPushButton::clicked, this, &TfmRK3741Cfg::ReadClick);
  connect(set_, &QPushButton::clicked, this, &TfmRK3741Cfg::SetClick);
}

// Refuses while shown or busy; the cache is cleared first, the read waits to finish, and a failed
// read is reported without opening the dialog; true comes back after the modal dialog closes.
bool TfmRK3741Cfg::ShowConfig(int32_t channel, int address) {
  if (isVisible() || Worker().Running()) return false;
  channel_ = channel;
  address_ = address;
  config_ = {};
  hold_ = {};
  auto config = std::make_shared<TDOutConfig>();
  auto hold = std::make_shared<TDOutHold>();
  const TEngineOutcome outcome = RunAndWait([=](const TEngineContext&) {
    return TRk3741Engine(channel, address).ReadConfig(*config, *hold);
  });
  ShowOutcome(outcome);
  if (!outcome.ok) return false;
  config_ = *config;
  hold_ = *hold;
  Fill();
  exec();
  return true;
}

void TfmRK3741Cfg::Fill() {
  // Byte 0 of 0 or 1 selects Ms or Sec; any other value leaves the combo without a selection.
  unit_->setCurrentIndex(config_[0] <= 1 ? config_[0] : -1);
  discreteness_->setText(QString::number(config_[1]));
  for (size_t i = 0; i < 8; ++i) hold_edits_[i]->setText(QString::number(hold_[i]));
}

// Reads into copies, so the cache and the edits change only when both blocks were read.
void TfmRK3741Cfg::ReadClick() {
  const int32_t channel = channel_;
  const int address = address_;
  auto config = std::make_shared<TDOutConfig>(config_);
  auto hold = std::make_shared<TDOutHold>(hold_);
  Run(read_, [=](const TEngineContext&) { return TRk3741Engine(channel, address).ReadConfig(*config, *hold); },
      [this, config, hold](const TEngineOutcome& outcome) {
        if (!outcome.ok) return;
        config_ = *config;
        hold_ = *hold;
        Fill();
      });
}

// The unit byte is 1 only for Sec; no selection also writes 0; each edit is read through Field
// with bounds 0 and 255.
void TfmRK3741Cfg::SetClick() {
  TDOutConfig config = config_;  // bytes 2-8 go back as last read
  config[0] = static_cast<uint8_t>(unit_->currentIndex() == 1 ? 1 : 0);
  config[1] = static_cast<uint8_t>(Field(discreteness_, 0, 255));
  TDOutHold hold{};
  for (size_t i = 0; i < 8; ++i) hold[i] = static_cast<uint8_t>(Field(hold_edits_[i], 0, 255));
  const int32_t channel = channel_;
  const int address = address_;
  Run(set_, [=](const TEngineContext& steps) { return TRk3741Engine(channel, address).WriteConfig(config, hold, steps); },
      [this, config, hold](const TEngineOutcome& outcome) {
        // The written blocks become the cache only when the write and its read-back check passed.
        if (!outcome.ok) return;
        config_ = config;
        hold_ = hold;
      });
}

}  // namespace morvell
