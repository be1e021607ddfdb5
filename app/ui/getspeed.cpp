/*
 * Asks for a line speed from a fixed list of eight, and whether it applies to both channels. Ask
 * returns an empty choice when RequireWorkingChannel fails. Otherwise it preselects the channel's
 * current speed read by comGetSpeed, runs the modal dialog and maps the chosen row straight back
 * into kSpeeds, so the list rows and the array must stay in the same order. The window title is
 * set on each call from the caller's caption.
 */
#include "ui/getspeed.h"

#include "channels/channelslots.h"
#include "channels/channeltexts.h"
#include "io4710.h"
#include "ui/placement.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace morvell {

const uint32_t TGetSpeed::kSpeeds[8] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};

TGetSpeed::TGetSpeed(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TGetSpeed"));
  setModal(true);
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("PortSpeedSelect"));
  for (const uint32_t speed : kSpeeds) list_->addItem(QString::number(speed));
  auto* bothLabel = new QLabel(QString::fromUtf8(texts::kBothChannels), this);
  both_ = new QCheckBox(this);
  both_->setObjectName(QStringLiteral("AllowAllChannalCheckBox"));
  auto* accept = new QPushButton(QString::fromUtf8(texts::kAccept), this);
  accept->setObjectName(QStringLiteral("ButtonAccept"));
  accept->setDefault(true);
  auto* exit = new QPushButton(QString::fromUtf8(texts::kExit), this);
  exit->setObjectName(QStringLiteral("ButtonExit"));
  auto* check = new QHBoxLayout;
  check->addWidget(both_);
  check->addWidget(bothLabel, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(accept);
  buttons->addWidget(exit);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addLayout(check);
  layout->addLayout(buttons);
  connect(accept, &QPushButton::clicked, this, &QDialog::accept);
  connect(exit, &QPushButton::clicked, this, &QDialog::reject);
  connect(list_, &QListWidget::itemActivated, this, &QDialog::accept);
  KeepPlaced(this, TPlacement::Centred);
}

TSpeedChoice TGetSpeed::Ask(const QString& caption, int32_t channel) {
  if (!RequireWorkingChannel()) return {};
  setWindowTitle(caption);
  const uint32_t current = comGetSpeed(channel);
  // Row 0 (1200) stays chosen when the current speed is none of the eight, for example 14400.
  int row = 0;
  for (int i = 0; i < 8; ++i)
    if (kSpeeds[i] == current) row = i;
  list_->setCurrentRow(row);
  TSpeedChoice choice;
  // A rejection, or an acceptance with no row chosen, returns speed 0 with bothChannels false.
  if (exec() != QDialog::Accepted || list_->currentRow() < 0) return choice;
  choice.speed = kSpeeds[list_->currentRow()];
  choice.bothChannels = both_->isChecked();
  return choice;
}

}  // namespace morvell
