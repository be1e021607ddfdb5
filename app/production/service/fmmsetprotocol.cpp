/*
 * A modal dialog that sends a chosen protocol to one transducer. Open stores the channel and
 * address, resets the choice to the first entry and runs exec. The Ok handler reads the selected
 * entry's data and sends it through SelectProtocol inside CallWaiting. It shows an error if the
 * device refused, then closes with accept. Cancel closes with reject and sends nothing.
 */
#include "production/service/fmmsetprotocol.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/messageservice.h"
#include "core/utf8text.h"
#include "core/waitingcall.h"
#include "production/productiontexts.h"
#include "production/service/protocolselection.h"
#include "ui/placement.h"

namespace morvell {

TfmSetProtocol::TfmSetProtocol(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("fmSetProtocol"));
  setWindowTitle(Utf8(servicetexts::kProtocolCaption));
  protocols_ = new QComboBox(this);
  protocols_->setObjectName(QStringLiteral("ProtocolBox"));
  // The third entry has no protocol: "Ок" on it sends nothing.
  protocols_->addItem(Utf8(servicetexts::kModbus), kProtocolModbus);
  protocols_->addItem(Utf8(servicetexts::kIec101), kProtocolIec101);
  protocols_->addItem(QString(), 0);
  setButton_ = new QPushButton(Utf8(servicetexts::kOk), this);
  setButton_->setObjectName(QStringLiteral("SetProtocolButton"));
  auto* cancel = new QPushButton(Utf8(servicetexts::kCancel), this);
  cancel->setObjectName(QStringLiteral("LMDButton1"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(setButton_);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(protocols_);
  layout->addLayout(buttons);
  connect(setButton_, &QPushButton::clicked, this, [this] { SetProtocolButtonClick(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  KeepPlaced(this, TPlacement::Standard);
}

bool TfmSetProtocol::Open(int32_t channel, int address) {
  channel_ = channel;
  address_ = address;
  protocols_->setCurrentIndex(0);
  exec();
  // Open returns true whether the dialog was accepted or cancelled; the result of exec is not
  // passed on.
  return true;
}

void TfmSetProtocol::SetProtocolButtonClick() {
  const int protocol = protocols_->currentData().toInt();
  if (protocol != 0) {
    setButton_->setEnabled(false);
    // These are copied into locals so the lambda captures values rather than this.
    const int32_t channel = channel_;
    const int address = address_;
    const bool ok = CallWaiting<bool>([channel, address, protocol] { return SelectProtocol(channel, address, protocol); });
    setButton_->setEnabled(true);
    if (!ok) Messages().ShowError(Utf8(servicetexts::kProtocolFailed));
  }
  // The dialog also closes after a failed send, once the error has been shown.
  accept();
}

}  // namespace morvell
