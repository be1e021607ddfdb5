/*
 * Asks for a serial port in a modal dialog. Ask fills the list with the free ports that comGetFree
 * reports, each shown as "COMn", runs the dialog and turns the chosen entry back into its number
 * through PortOfEntry. Accept or activating an entry closes it with acceptance, and Exit rejects
 * it. The dialog centres itself over the main window whenever it is shown.
 */
#include "ui/getportnum.h"

#include "channels/channeltexts.h"
#include "io4710.h"
#include "ui/placement.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace morvell {

TGetPortNum::TGetPortNum(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TGetPortNum"));
  setWindowTitle(QString::fromUtf8(texts::kPortNumCaption));
  setModal(true);
  auto* label = new QLabel(QString::fromUtf8(texts::kPortNumLabel), this);
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("PortNumSelect"));
  auto* accept = new QPushButton(QString::fromUtf8(texts::kAccept), this);
  accept->setObjectName(QStringLiteral("ButtonAccept"));
  accept->setDefault(true);
  auto* exit = new QPushButton(QString::fromUtf8(texts::kExit), this);
  exit->setObjectName(QStringLiteral("ButtonExit"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(accept);
  buttons->addWidget(exit);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(list_);
  layout->addLayout(buttons);
  connect(accept, &QPushButton::clicked, this, &QDialog::accept);
  connect(exit, &QPushButton::clicked, this, &QDialog::reject);
  connect(list_, &QListWidget::itemActivated, this, &QDialog::accept);
  KeepPlaced(this, TPlacement::Centred);
}

int TGetPortNum::PortOfEntry(const QString& entry) {
  // Text that does not start with "COM" gives no port. Otherwise the one or two characters after
  // it are read, so "COM7" gives 7, and text that is not a number gives 0.
  if (!entry.startsWith(QLatin1String("COM"))) return 0;
  return entry.mid(3, 2).toInt();
}

int TGetPortNum::Ask() {
  list_->clear();
  int32_t ports[30] = {};
  // At most 30 ports are listed, whatever count comGetFree returns; a negative count lists none.
  const int32_t count = comGetFree(ports, 30);
  for (int i = 0; i < count && i < 30; ++i) list_->addItem(QStringLiteral("COM%1").arg(ports[i]));
  // Accepting with no usable port (an empty list or no current entry) shows the dialog again, so
  // only a rejection returns 0.
  for (;;) {
    if (list_->count() > 0 && list_->currentRow() < 0) list_->setCurrentRow(0);
    if (exec() != QDialog::Accepted) return 0;
    const QListWidgetItem* item = list_->currentItem();
    const int port = item ? PortOfEntry(item->text()) : 0;
    if (port != 0) return port;
  }
}

}  // namespace morvell
