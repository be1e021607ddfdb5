/*
 * Dialog that edits one coefficient block as 18 spin boxes. There are five words for each of the
 * three phase groups, then the frequency word, the pulse word and the pulse byte. Beside each box
 * is a label that shows a comparison value. The block comes from the device, from a file or from
 * the caller, and goes back to the device or a file. Device reads and writes from the buttons run
 * on the dialog's worker with the buttons disabled; the channel and address stored by
 * ShowFromDevice or View pick the device. buffer_ keeps the last block read from the device or a
 * file, or written to a file.
 */
#include "production/coefficienteditor/fmmk.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <memory>
#include <optional>

#include "core/messageservice.h"
#include "core/utf8text.h"
#include "core/waitingcall.h"
#include "production/coefficienteditor/coefficientdevice.h"
#include "production/coefficienteditor/coefficientfile.h"
#include "production/coefficients/coefficienttexts.h"
#include "ui/numberfields.h"
#include "ui/placement.h"

namespace morvell {
namespace {

using namespace coefficienttexts;

struct TEditorRow {
  const char* caption;
  const char* names[3];
};
// Row order is the word order within a group, so row r, phase p is editor index p * 5 + r.
constexpr TEditorRow kPhaseRows[] = {
    {kCurrentD1, {"ACurrentD1Edit", "BCurrentD1Edit", "CCurrentD1Edit"}},
    {kVoltageLabel, {"AVoltageEdit", "BVoltageEdit", "CVoltageEdit"}},
    {kPowerD1, {"APowerD1Edit", "BPowerD1Edit", "CPowerD1Edit"}},
    {kCurrentD2, {"ACurrentD2Edit", "BCurrentD2Edit", "CCurrentD2Edit"}},
    {kPowerD2, {"APowerD2Edit", "BPowerD2Edit", "CPowerD2Edit"}},
};

// Editor index: phase words group * 5 + word, then 15 frequency, 16 pulse word, 17 pulse byte.
size_t WordAt(size_t index) { return index < 15 ? GroupWordAt(static_cast<int>(index / 5), static_cast<int>(index % 5)) : kFrequencyCoefficientAt + (index - 15) * 2; }

}  // namespace

TfmK::TfmK(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("fmK"));
  setWindowTitle(Utf8(kCaption));
  auto* grid = new QGridLayout(this);
  // Each box goes in column 1 + 2 * phase with its comparison label, named after the box plus "o",
  // in the next column.
  auto editor = [this, grid](size_t index, const QString& name, int row, int column, int high) {
    auto* box = new QSpinBox(this);
    box->setObjectName(name);
    box->setRange(0, high);
    KeepInRange(box, 0, high);
    auto* label = new QLabel(QStringLiteral("0"), this);
    label->setObjectName(name + QLatin1Char('o'));
    grid->addWidget(box, row, column);
    grid->addWidget(label, row, column + 1);
    editors_[index] = box;
    labels_[index] = label;
  };
  for (int word = 0; word < 5; ++word) {
    grid->addWidget(new QLabel(Utf8(kPhaseRows[word].caption), this), word, 0);
    for (int phase = 0; phase < 3; ++phase)
      editor(static_cast<size_t>(phase * 5 + word), QLatin1String(kPhaseRows[word].names[phase]), word, 1 + 2 * phase, 65535);
  }
  grid->addWidget(new QLabel(Utf8(kFrequency), this), 5, 0);
  editor(15, QStringLiteral("KFreqEdit"), 5, 1, 65535);
  editor(16, QStringLiteral("KCountIm"), 6, 1, 65535);
  editors_[16]->setToolTip(Utf8(kCountHint));
  editor(17, QStringLiteral("KRecalIm"), 6, 3, 255);
  editors_[17]->setToolTip(Utf8(kRecalHint));
  selectPath_ = new QCheckBox(Utf8(kSelectPath), this);
  selectPath_->setObjectName(QStringLiteral("SelectPath"));
  grid->addWidget(selectPath_, 7, 0, 1, 2);
  auto button = [this, grid](const char* name, const char* text, int column, void (TfmK::*handler)()) {
    auto* b = new QPushButton(Utf8(text), this);
    b->setObjectName(QLatin1String(name));
    grid->addWidget(b, 8, column);
    connect(b, &QPushButton::clicked, this, handler);
    buttons_ << b;
  };
  // Buttons share row 8 and are disabled together by SetBusy while the worker runs.
  button("ReadButton", kRead, 0, &TfmK::ReadButtonClick);
  button("SaveButton", kWrite, 1, &TfmK::SaveButtonClick);
  button("WriteFileButton", kReadFile, 3, &TfmK::ReadFileButtonClick);
  button("ReadFileButton", kWriteFile, 5, &TfmK::WriteFileButtonClick);
  KeepPlaced(this, TPlacement::Standard);
}

// Text still being typed in a box is taken into its value first. Indices 0-16 are written as words
// at WordAt, and index 17 as the single pulse byte.
TCoefficientBlock TfmK::EditedBlock() const {
  TakeTypedValues(const_cast<TfmK*>(this));
  TCoefficientBlock b{};
  for (size_t i = 0; i < 17; ++i) SetBlockWord(b, WordAt(i), static_cast<uint32_t>(editors_[i]->value()));
  b[kPulseByteAt] = static_cast<uint8_t>(editors_[17]->value());
  return b;
}

// The edited block goes into the boxes and the compared block into the labels, so passing one
// block twice shows no differences.
void TfmK::ShowBlocks(const TCoefficientBlock& edited, const TCoefficientBlock& compared) {
  for (size_t i = 0; i < 18; ++i) {
    const int e = i < 17 ? BlockWord(edited, WordAt(i)) : edited[kPulseByteAt];
    const int c = i < 17 ? BlockWord(compared, WordAt(i)) : compared[kPulseByteAt];
    editors_[i]->setValue(e);
    labels_[i]->setText(QString::number(c));
  }
}

// The device is read while the caller waits, before the dialog appears. A failed read shows the
// error and returns its result without opening the dialog; otherwise the dialog runs modally and
// returns true.
bool TfmK::ShowFromDevice(int32_t channel, int address) {
  channel_ = channel;
  address_ = address;
  Messages().ShowActivity(Utf8(kReading));
  using TRead = std::optional<TCoefficientBlock>;
  const TRead read = CallWaiting<TRead>([channel, address]() -> TRead {
    TCoefficientBlock b{};
    if (!ReadCoefficientBlock(channel, address, b)) return std::nullopt;
    return b;
  });
  Messages().HideActivity();
  if (!read) return Messages().ShowError(Utf8(kReadFailed));
  buffer_ = *read;
  ShowBlocks(buffer_, buffer_);
  exec();
  return true;
}

void TfmK::View(int32_t channel, int address, const TCoefficientBlock& block, const TCoefficientBlock& comparison) {
  channel_ = channel;
  address_ = address;
  ShowBlocks(block, comparison);
  exec();
}

void TfmK::SetBusy(bool busy) {
  for (QPushButton* b : buttons_) b->setEnabled(!busy);
}

// Channel and address are copied so that the worker uses no member of the dialog; its result comes
// back through the shared optional that the second callback reads.
void TfmK::ReadButtonClick() {
  if (worker_.Running()) return;
  SetBusy(true);
  worker_.SetActivity(Utf8(kReading));
  auto read = std::make_shared<std::optional<TCoefficientBlock>>();
  const int32_t channel = channel_;
  const int address = address_;
  worker_.Start(
      [read, channel, address](TWorkerContext&) {
        TCoefficientBlock b{};
        if (ReadCoefficientBlock(channel, address, b)) *read = b;
      },
      [this, read] {
        SetBusy(false);
        if (!*read) {
          Messages().ShowError(Utf8(kReadFailed));
          return;
        }
        ShowBlocks(**read, **read);
      });
}

// The block is taken from the boxes before the worker starts. The worker's busy texts are posted
// back rather than shown from the worker.
void TfmK::SaveButtonClick() {
  if (worker_.Running()) return;
  const TCoefficientBlock block = EditedBlock();
  SetBusy(true);
  worker_.SetActivity(Utf8(kWriting));
  auto failure = std::make_shared<std::optional<QString>>();
  const int32_t channel = channel_;
  const int address = address_;
  worker_.Start(
      [failure, channel, address, block](TWorkerContext& context) {
        *failure = WriteAndVerifyCoefficients(channel, address, block, [&context](const QString& text) {
          context.Post([text] { Messages().ShowActivity(text); });
        });
      },
      [this, failure] {
        SetBusy(false);
        Messages().HideActivity();
        if (*failure) Messages().ShowError(**failure);
      });
}

// With the box unchecked, or when the file dialog is cancelled, the default file is used.
QString TfmK::FilePath(bool forSaving) {
  const QString fallback = DefaultCoefficientFile();
  if (!selectPath_->isChecked()) return fallback;
  const QString chosen = forSaving ? Messages().AskSaveFileName(Utf8(kSelectPath), QStringLiteral("*.s"), QStringLiteral("s"))
                                   : Messages().AskOpenFileName(Utf8(kSelectPath), QStringLiteral("*.s"));
  return chosen.isEmpty() ? fallback : chosen;
}

void TfmK::ReadFileButtonClick() {
  const QString path = FilePath(false);
  // An unreadable or empty file shows an error. A short file updates only the start of buffer_.
  if (ReadCoefficientFile(path, buffer_) <= 0) {
    Messages().ShowError(Utf8(kFileNotFound));
    return;
  }
  ShowBlocks(buffer_, buffer_);
}

void TfmK::WriteFileButtonClick() {
  const QString path = FilePath(true);
  // buffer_ takes the edited block even when the file cannot be written.
  buffer_ = EditedBlock();
  if (!WriteCoefficientFile(path, buffer_)) Messages().ShowError(Utf8(kFileNotWritten));
}

void TfmK::reject() {
  // A write under way ends first: the device is never left half-written unreported.
  if (worker_.Running()) worker_.Wait(this);
  QDialog::reject();
}

}  // namespace morvell
