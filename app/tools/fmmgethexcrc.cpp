/*
 * Builds the checksum comparison dialog and runs the comparison on its worker. Open or Prepare
 * store the channel and address, reset the result to 0 and enable the button. The button hands
 * copies of the inputs to the worker. The worker's completion callback stores the result, shows
 * any message and closes the dialog as accepted only when the result is 1.
 */
#include "tools/fmmgethexcrc.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "core/messageservice.h"
#include "core/utf8text.h"
#include "tools/hexchecksum.h"
#include "tools/utilitytexts.h"
#include "ui/placement.h"

namespace morvell {

TfmGetHexCRC::TfmGetHexCRC(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("fmGetHexCRC"));
  setWindowTitle(Utf8(utilitytexts::kHexCrcCaption));
  auto* layout = new QHBoxLayout(this);
  typed_ = new QLineEdit(this);
  typed_->setObjectName(QStringLiteral("CRCString"));
  typed_->setMaxLength(8);
  check_ = new QPushButton(Utf8(utilitytexts::kCheckButton), this);
  check_->setObjectName(QStringLiteral("StartCheckCRC"));
  check_->setDefault(true);
  layout->addWidget(typed_);
  layout->addWidget(check_);
  KeepPlaced(this, TPlacement::Centred);
  connect(check_, &QPushButton::clicked, this, &TfmGetHexCRC::StartCheckCRCClick);
}

void TfmGetHexCRC::Prepare(int32_t channel, int address) {
  channel_ = channel;
  address_ = address;
  result_ = 0;
  check_->setEnabled(true);
}

int TfmGetHexCRC::Open(int32_t channel, int address) {
  Prepare(channel, address);
  exec();
  return result_;
}

void TfmGetHexCRC::StartCheckCRCClick() {
  // A second click while a comparison runs does nothing, and the button stays disabled until the
  // completion callback enables it again.
  if (worker_.Running()) return;
  check_->setEnabled(false);
  // The job works only on copies and a shared outcome, so the worker thread never reads the
  // widgets; the completion callback reads the same outcome on the dialog's side.
  auto outcome = std::make_shared<THexChecksumOutcome>();
  const int32_t channel = channel_;
  const int address = address_;
  const QString typed = typed_->text();
  const bool started = worker_.Start(
      [outcome, channel, address, typed](TWorkerContext&) { *outcome = CompareHexChecksum(channel, address, typed); },
      [this, outcome] {
        check_->setEnabled(true);
        result_ = outcome->result;
        if (!outcome->message.isEmpty())
          Messages().SystemBox(Utf8(utilitytexts::kBoxCaption), outcome->message, TBoxButtons::Ok,
                               TBoxIcon::Information);
        done(result_ == 1 ? QDialog::Accepted : QDialog::Rejected);
      });
  // When the worker does not start, the button is enabled again here so the window stays usable.
  if (!started) check_->setEnabled(true);
}

void TfmGetHexCRC::reject() {
  // Closing while a comparison runs first waits for the worker before the dialog is rejected.
  if (worker_.Running()) worker_.Wait(this);
  QDialog::reject();
}

}  // namespace morvell
