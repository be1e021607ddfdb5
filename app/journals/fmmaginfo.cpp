/*
 * Shows a device line and one radio button per journal in a modal dialog, and hands the actual
 * viewing to a TfmMagView given at construction. Prepare stores the channel, address and identity,
 * and OpenForDevice then runs the dialog. The View and Info buttons reuse those stored values when
 * they call the viewer. Info also passes the code held by the checked radio button.
 */
#include "fmmaginfo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/messages.h"
#include "fmmagview.h"
#include "journalcolumns.h"
#include "journalrecord.h"
#include "journalviewtexts.h"

namespace morvell {
namespace {

// One radio button: its object name, and the journal code that the constructor stores in the
// button's "journal" property.
struct TRadio {
  const char* name;
  int code;
};
constexpr TRadio kRadios[] = {
    {"RadioMAGAZINE_CRASH", kJournalEvents},        {"RadioMAGAZINE_FLESH", kJournalFlashAccess},
    {"RadioMAGAZINE_FRAMES", kJournalSlices},       {"RadioMAGAZINE_OVERPOWER", kJournalPowerLimit},
    {"RadioMAGAZINE_A_DAY", kJournalEnergyDay},     {"RadioMAGAZINE_A_MONTH", kJournalEnergyMonth},
    {"RadioMAGAZINE_A_YEAR", kJournalEnergyYear},   {"RadioMAGAZINE_A_YEARSUM", kJournalEnergyYearSum},
    {"RadioMAGAZINE_INTERCEPT", kJournalPowerOnOff}, {"RadioMAGAZINE_TMCORRECT", kJournalTimeCorrection},
};

}  // namespace

// The model goes first, then the variant in the high byte and the version in the low byte of one
// value. For example, variant 0x02 with version 0x15 gives 0x0215. The serial number follows in
// decimal.
QString MagInfoDeviceText(const TSensorType& identity) {
  return QString::fromUtf8(kTextDevice) + HexText(identity.model, 4) + QLatin1Char('-') +
         HexText(identity.variant << 8 | identity.version, 4) + QString::fromUtf8(kTextSerialNumber) +
         QString::number(identity.serial);
}

TfmMagInfo::TfmMagInfo(TfmMagView* viewer, QWidget* parent) : QDialog(parent), viewer_(viewer) {
  setObjectName(QStringLiteral("TfmMagInfo"));
  setWindowTitle(QString::fromUtf8(kTextJournalsCaption));
  label_ = new QLabel;
  label_->setObjectName(QStringLiteral("LabelInfo"));
  radios_ = new QWidget;
  auto* radioLayout = new QVBoxLayout(radios_);
  for (const TRadio& r : kRadios) {
    // The events journal takes its caption from kTextCrashJournal. Every other journal takes its
    // caption from JournalListName.
    const std::string name = r.code == kJournalEvents ? std::string(kTextCrashJournal) : JournalListName(r.code);
    auto* radio = new QRadioButton(QString::fromStdString(name));
    radio->setObjectName(QLatin1String(r.name));
    // CheckedCode reads this property back, so the button's caption and its object name play no
    // part in which code is chosen.
    radio->setProperty("journal", r.code);
    radioLayout->addWidget(radio);
  }
  viewButton_ = new QPushButton(QString::fromUtf8(kTextView));
  viewButton_->setObjectName(QStringLiteral("ViewButton"));
  infoButton_ = new QPushButton(QString::fromUtf8(kTextInfo));
  infoButton_->setObjectName(QStringLiteral("InfoButton"));
  auto* exitButton = new QPushButton(QString::fromUtf8(kTextExit));
  exitButton->setObjectName(QStringLiteral("ExitButton"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(viewButton_);
  buttons->addWidget(infoButton_);
  buttons->addWidget(exitButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label_);
  layout->addWidget(radios_);
  layout->addLayout(buttons);
  connect(viewButton_, &QPushButton::clicked, this, &TfmMagInfo::View);
  connect(infoButton_, &QPushButton::clicked, this, &TfmMagInfo::Info);
  connect(exitButton, &QPushButton::clicked, this, &QDialog::accept);
}

void TfmMagInfo::Prepare(int32_t channel, int address, const TSensorType& identity) {
  channel_ = channel;
  address_ = address;
  identity_ = identity;
  label_->setText(MagInfoDeviceText(identity));
  // Every radio button is disabled together with their container when the variant is 0x05. The
  // view and info buttons stay enabled.
  radios_->setEnabled(identity.variant != 0x05);
}

bool TfmMagInfo::OpenForDevice(int32_t channel, int address, const TSensorType& identity) {
  Prepare(channel, address, identity);
  exec();
  return true;
}

// Scans the container's radio buttons in findChildren order and returns the first checked one.
// Because the buttons share one parent they are auto-exclusive, so at most one is checked.
int TfmMagInfo::CheckedCode() const {
  for (auto* radio : radios_->findChildren<QRadioButton*>())
    if (radio->isChecked()) return radio->property("journal").toInt();
  return 0;
}

// Both buttons stay disabled while the viewer's modal loop runs, and they are enabled again when
// it returns. View passes no journal code, so the viewer's default code is used.
void TfmMagInfo::View() {
  if (!viewer_) return;
  viewButton_->setEnabled(false);
  infoButton_->setEnabled(false);
  viewer_->OpenForDevice(channel_, address_, identity_);
  viewButton_->setEnabled(true);
  infoButton_->setEnabled(true);
}

void TfmMagInfo::Info() {
  if (!viewer_) return;
  viewButton_->setEnabled(false);
  infoButton_->setEnabled(false);
  // CheckedCode can return 0 when no button is checked. The viewer then falls back to its first
  // journal if no journal has that code.
  viewer_->OpenInfoForDevice(channel_, address_, identity_, CheckedCode());
  viewButton_->setEnabled(true);
  infoButton_->setEnabled(true);
}

}  // namespace morvell
