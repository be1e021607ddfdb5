/*
 * Edits a module's contact-noise block: bytes 0..7 are the analysis times of inputs 1..8 and byte
 * 8 the reading method, 0 for direct. ShowConfig reads the block and waits for it before opening
 * the dialog modally, so the fields are filled from that read when the dialog appears; Read
 * reloads the block and Set writes the fields back. Both buttons run their engine calls on a copy,
 * and their callbacks replace block_ and redraw the fields through Fill.
 */
#include "modules/rk3742/fmmrk3742cfg.h"

#include "modules/moduletexts.h"
#include "modules/rk3742/rk3742paneltexts.h"
#include "core/utf8text.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

namespace morvell {
TfmRK3742Cfg::TfmRK3742Cfg(QWidget* parent) : TModuleDialog(parent) {
  setObjectName(QStringLiteral("fmRK3742Cfg"));
  setWindowTitle(Utf8(moduletexts::k3742CfgCaption));
  auto* layout = new QVBoxLayout(this);
  auto* title = new QLabel(Utf8(moduletexts::k3742CfgTitle), this);
  title->setObjectName(QStringLiteral("LabelTitle"));
  layout->addWidget(title);
  auto* grid = new QGridLayout;
  for (int i = 0; i < 8; ++i) {
    grid->addWidget(new QLabel(QString::number(i + 1), this), i, 0);
    times_[static_cast<size_t>(i)] = Edit(QStringLiteral("EditTime%1").arg(i + 1), this);
    grid->addWidget(times_[static_cast<size_t>(i)], i, 1);
  }
  layout->addLayout(grid);
  auto* method = new QGroupBox(this);
  method->setObjectName(QStringLiteral("GroupMethod"));
  auto* methodLayout = new QVBoxLayout(method);
  direct_ = new QRadioButton(Utf8(moduletexts::k3742Direct), method);
  direct_->setObjectName(QStringLiteral("RadioDirect"));
  noise_ = new QRadioButton(Utf8(moduletexts::k3742CfgNoise), method);
  noise_->setObjectName(QStringLiteral("RadioNoise"));
  methodLayout->addWidget(direct_);
  methodLayout->addWidget(noise_);
  layout->addWidget(method);
  auto* buttons = new QHBoxLayout;
  read_ = Button(QStringLiteral("ButtonRead"), moduletexts::kReadButton, this);
  set_ = Button(QStringLiteral("ButtonSet"), moduletexts::kSet, this);
  buttons->addWidget(read_);
  buttons->addWidget(set_);
  layout->addLayout(buttons);
  connect(read_, &QPushButton::clicked, this, &TfmRK3742Cfg::ReadClick);
  connect(set_, &QPushButton::clicked, this, &TfmRK3742Cfg::SetClick);
}

bool TfmRK3742Cfg::ShowConfig(int32_t channel, int address) {
  // A second call while the window is open or its worker is busy returns false without reading.
  if (isVisible() || Worker().Running()) return false;
  channel_ = channel;
  address_ = address;
  // block_ is emptied first, so a failed read leaves no block of an earlier module behind.
  block_ = {};
  auto block = std::make_shared<TNoiseBlock>();
  const TEngineOutcome outcome = RunAndWait([channel, address, block](const TEngineContext& steps) {
    return TRk3742Engine(channel, address).ReadNoise(*block, steps);
  });
  ShowOutcome(outcome);
  if (!outcome.ok) return false;
  block_ = *block;
  Fill();
  // exec blocks until the dialog closes; true means the dialog was shown.
  exec();
  return true;
}

// Byte 8 non-zero checks the noise choice, zero the direct one.
void TfmRK3742Cfg::Fill() {
  for (int i = 0; i < 8; ++i) times_[static_cast<size_t>(i)]->setText(QString::number(block_[static_cast<size_t>(i)]));
  (block_[8] != 0 ? noise_ : direct_)->setChecked(true);
}

void TfmRK3742Cfg::ReadClick() {
  const int32_t channel = channel_;
  const int address = address_;
  // The copy starts from block_; block_ itself changes only after a successful read.
  auto block = std::make_shared<TNoiseBlock>(block_);
  Run(read_, [channel, address, block](const TEngineContext& steps) {
    return TRk3742Engine(channel, address).ReadNoise(*block, steps);
  }, [this, block](const TEngineOutcome& outcome) {
    if (!outcome.ok) return;
    block_ = *block;
    Fill();
  });
}

// Each time is taken in 0..255 to fit a byte; the method byte becomes 0 for direct and 1
// otherwise, and any further bytes of the block keep block_'s values.
void TfmRK3742Cfg::SetClick() {
  auto block = std::make_shared<TNoiseBlock>(block_);
  for (int i = 0; i < 8; ++i) (*block)[static_cast<size_t>(i)] = static_cast<uint8_t>(Field(times_[static_cast<size_t>(i)], 0, 255));
  (*block)[8] = direct_->isChecked() ? 0 : 1;
  const int32_t channel = channel_;
  const int address = address_;
  Run(set_, [channel, address, block](const TEngineContext& steps) {
    return TRk3742Engine(channel, address).WriteNoise(*block, steps);
  }, [this, block](const TEngineOutcome&) {
    // What the module keeps: the block written, or the read-back when it differed.
    block_ = *block;
    Fill();
  });
}

}  // namespace morvell
