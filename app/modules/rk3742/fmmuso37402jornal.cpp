/*
 * Shows a module's event journal: one table row per record with its number, a mark for each of the
 * eight inputs and the record time, plus a size line of journal count against emergency count.
 * View and Emergency read the normal or the emergency journal through TRk3742JournalEngine; a row
 * of eight check boxes holds the journal mask, read from and written to the module. Opened empties
 * the table and the size line, so a previously viewed module's records are not shown.
 */
#include "modules/rk3742/fmmuso37402jornal.h"

#include "core/utf8text.h"
#include "modules/rk3742/rk3742clockengine.h"
#include "modules/rk3742/rk3742texts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>

namespace morvell {
namespace {

// Column 0 is the record number, columns 1..8 the inputs, column 9 the time.
constexpr int kColumns = 10, kInputs = 8, kTimeColumn = 9;

// "Вход 1" with the input's number in place of the first's.
QString InputHeading(int number) {
  // Chopping one character assumes the heading ends in the single digit being replaced; number 7
  // gives the same text ending in 7.
  QString text = Utf8(rk3742texts::kInput1);
  text.chop(1);
  return text + QString::number(number);
}

}  // namespace

TfmUso37402Jornal::TfmUso37402Jornal(QWidget* parent) : TRk3742Window(parent) {
  setObjectName(QStringLiteral("fmUso37402Jornal"));
  setWindowTitle(Utf8(rk3742texts::kJournalCaption));
  auto* layout = new QVBoxLayout(this);
  grid_ = new QTableWidget(0, kColumns, this);
  grid_->setObjectName(QStringLiteral("Grid"));
  QStringList headings{Utf8(rk3742texts::kNumber)};
  for (int i = 1; i <= kInputs; ++i) headings << InputHeading(i);
  headings << Utf8(rk3742texts::kTimestamp);
  grid_->setHorizontalHeaderLabels(headings);
  grid_->verticalHeader()->hide();
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->horizontalHeader()->setDefaultSectionSize(54);
  // Input columns keep 54 pixels; only the time column stretches with the window.
  grid_->horizontalHeader()->setSectionResizeMode(kTimeColumn, QHeaderView::Stretch);
  layout->addWidget(grid_);

  auto* sizeRow = new QHBoxLayout;
  sizeRow->addWidget(new QLabel(Utf8(rk3742texts::kSize), this));
  size_ = new QLabel(this);
  size_->setObjectName(QStringLiteral("LabelSize"));
  sizeRow->addWidget(size_, 1);
  layout->addLayout(sizeRow);

  auto* maskGroup = new QGroupBox(Utf8(rk3742texts::kMaskGroup), this);
  maskGroup->setObjectName(QStringLiteral("GroupMask"));
  auto* maskLayout = new QHBoxLayout(maskGroup);
  for (int i = 0; i < kInputs; ++i) {
    mask_[size_t(i)] = new QCheckBox(QString::number(i + 1), maskGroup);
    mask_[size_t(i)]->setObjectName(QStringLiteral("CheckMask%1").arg(i + 1));
    mask_[size_t(i)]->setToolTip(Utf8(rk3742texts::kMaskHint));
    maskLayout->addWidget(mask_[size_t(i)]);
  }
  maskRead_ = Button(QStringLiteral("ButtonMaskRead"), rk3742texts::kRead, maskGroup);
  maskWrite_ = Button(QStringLiteral("ButtonMaskWrite"), rk3742texts::kWrite, maskGroup);
  maskLayout->addWidget(maskRead_);
  maskLayout->addWidget(maskWrite_);
  layout->addWidget(maskGroup);

  auto* buttons = new QHBoxLayout;
  view_ = Button(QStringLiteral("ButtonView"), rk3742texts::kView, this);
  emergency_ = Button(QStringLiteral("ButtonEmergency"), rk3742texts::kEmergency, this);
  auto* exit = Button(QStringLiteral("ButtonExit"), rk3742texts::kExit, this);
  buttons->addWidget(view_);
  buttons->addWidget(emergency_);
  buttons->addWidget(exit);
  layout->addLayout(buttons);
  resize(720, 420);

  connect(view_, &QPushButton::clicked, this, [this] { ReadJournal(false); });
  connect(emergency_, &QPushButton::clicked, this, [this] { ReadJournal(true); });
  connect(maskRead_, &QPushButton::clicked, this, [this] {
    const int32_t channel = channel_;
    const int address = address_;
    // The job writes the byte into the shared value; the check boxes change only when the read
    // succeeded.
    auto mask = std::make_shared<uint8_t>(0);
    Run(maskRead_, [channel, address, mask](const TEngineContext&) {
      return TRk3742JournalEngine(channel, address).ReadMask(*mask);
    }, [this, mask](const TEngineOutcome& outcome) {
      if (outcome.ok) ShowMask(*mask);
    });
  });
  connect(maskWrite_, &QPushButton::clicked, this, [this] {
    const int32_t channel = channel_;
    const int address = address_;
    // The mask is taken from the boxes before the job runs; on success the boxes are set to that
    // same value again.
    const uint8_t mask = Mask();
    Run(maskWrite_, [channel, address, mask](const TEngineContext&) {
      return TRk3742JournalEngine(channel, address).WriteMask(mask);
    }, [this, mask](const TEngineOutcome& outcome) {
      if (outcome.ok) ShowMask(mask);
    });
  });
  connect(exit, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

void TfmUso37402Jornal::Opened() {
  grid_->setRowCount(0);
  size_->clear();
}

void TfmUso37402Jornal::ReadJournal(bool emergency) {
  const int32_t channel = channel_;
  const int address = address_;
  auto journal = std::make_shared<TRk3742Journal>();
  // shown is true only when the read succeeded, and only then is the table replaced.
  auto shown = std::make_shared<bool>(false);
  emergency_->setEnabled(false);
  view_->setEnabled(false);
  // No button is handed to Run; both journal buttons are disabled here and enabled again in the
  // callback whatever the outcome, so neither can be clicked during the read.
  Run(nullptr, [channel, address, emergency, journal, shown](const TEngineContext& steps) {
    TEngineOutcome outcome = TRk3742JournalEngine(channel, address).Read(emergency, *journal, steps);
    *shown = outcome.ok;
    return outcome;
  }, [this, journal, shown](const TEngineOutcome&) {
    emergency_->setEnabled(true);
    view_->setEnabled(true);
    if (*shown) ShowJournal(*journal);
  });
}

void TfmUso37402Jornal::ShowJournal(const TRk3742Journal& journal) {
  // Rows are rebuilt from scratch; row numbers count from 1, the marks come from
  // modules::InputMarks and the time from the record's seconds and fraction.
  grid_->clearContents();
  grid_->setRowCount(static_cast<int>(journal.records.size()));
  for (int row = 0; row < grid_->rowCount(); ++row) {
    const auto& r = journal.records[size_t(row)];
    grid_->setItem(row, 0, new QTableWidgetItem(QString::number(row + 1)));
    const auto marks = modules::InputMarks(r.inputs);
    for (int i = 0; i < kInputs; ++i) grid_->setItem(row, i + 1, new QTableWidgetItem(QLatin1String(marks[size_t(i)])));
    grid_->setItem(row, kTimeColumn, new QTableWidgetItem(Rk3742TimeText({r.seconds, r.fraction})));
  }
  size_->setText(QString::number(journal.count) + Utf8(rk3742texts::kOf) + QString::number(journal.emergencyCount));
}

uint8_t TfmUso37402Jornal::Mask() const {
  uint8_t mask = 0;
  // Box i sets bit i: boxes 1 and 3 checked give 0x05.
  for (int i = 0; i < kInputs; ++i)
    if (mask_[size_t(i)]->isChecked()) mask = static_cast<uint8_t>(mask | (1u << i));
  return mask;
}

void TfmUso37402Jornal::ShowMask(uint8_t mask) {
  // Bit i of mask checks box i + 1, the inverse of Mask.
  for (int i = 0; i < kInputs; ++i) mask_[size_t(i)]->setChecked((mask >> i) & 1);
}

}  // namespace morvell
