/*
 * A dialog that reads one device a fixed number of times on a worker, averages the values per
 * phase, shows twelve of them and saves or prints a report. Open stores the channel and address
 * and runs modally; the Get button reads the identity first, then starts the worker, whose
 * progress callback posts updates back through a QPointer. The finish handler fills the labels
 * and, on success, enables save and print. stop_ is shared with the worker: reject sets it and
 * waits for the worker before closing.
 */
#include "production/accuracy/fmmaverval.h"

#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

#include <memory>
#include <optional>

#include "core/displayformat.h"
#include "core/messages.h"
#include "core/messageservice.h"
#include "core/reportwriter.h"
#include "core/utf8text.h"
#include "production/accuracy/accuracytexts.h"
#include "production/accuracy/identitywaiting.h"
#include "production/adjustmentpasses.h"
#include "ui/placement.h"

namespace morvell {
namespace {

// The progress bar's range is kReadings, so it fills once all readings are done.
constexpr int kReadings = 32;
constexpr int kPauseMs = 500;
// Row names whose last letter is cut off and replaced by the phase letter.
constexpr const char* kRows[4] = {"TokA", "NaprA", "PeveraA", "PeverrA"};

}  // namespace

TfmmAvVal::TfmmAvVal(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("fmmAvVal"));
  setWindowTitle(Utf8(accuracytexts::kAvCaption));
  auto* grid = new QGridLayout(this);
  for (int row = 0; row < 4; ++row)
    for (int p = 0; p < 3; ++p) {
      // TokALabelV, TokBLabelV, TokCLabelV ...
      QString name = QLatin1String(kRows[row]);
      // "TokA" becomes "Tok", then "TokBLabelV" for phase B.
      name.chop(1);
      name += QLatin1Char("ABC"[p]) + QStringLiteral("LabelV");
      auto* label = new QLabel(this);
      label->setObjectName(name);
      grid->addWidget(label, row, p);
      // The index is row * 3 + phase: voltage of phase C is 1 * 3 + 2 = 5, the same index the
      // finish handler fills.
      values_[static_cast<size_t>(row * 3 + p)] = label;
    }
  progress_ = new QProgressBar(this);
  progress_->setRange(0, kReadings);
  counter_ = new QLabel(this);
  counter_->setObjectName(QStringLiteral("CounterLabel"));
  grid->addWidget(progress_, 4, 0, 1, 2);
  grid->addWidget(counter_, 4, 2);
  auto button = [this, grid](const char* name, const char* text, int column) {
    auto* b = new QPushButton(Utf8(text), this);
    b->setObjectName(QLatin1String(name));
    grid->addWidget(b, 5, column);
    return b;
  };
  get_ = button("ButtonGetData", accuracytexts::kGet, 0);
  save_ = button("ButtonSave", accuracytexts::kSave, 1);
  print_ = button("ButtonPrint", accuracytexts::kPrint, 2);
  exit_ = button("ButtonExit", accuracytexts::kExit, 3);
  connect(get_, &QPushButton::clicked, this, [this] { ButtonGetDataClick(); });
  connect(save_, &QPushButton::clicked, this, [this] { Output(TReportWriter::kSave); });
  // Mode 0 prints, and kSave writes the report to a file.
  connect(print_, &QPushButton::clicked, this, [this] { Output(0); });
  connect(exit_, &QPushButton::clicked, this, &TfmmAvVal::reject);
  KeepPlaced(this, TPlacement::Standard);
}

bool TfmmAvVal::Open(int32_t channel, int address) {
  channel_ = channel;
  address_ = address;
  // Save and print stay disabled until an averaging succeeds for this opening.
  haveValues_ = false;
  save_->setEnabled(false);
  print_->setEnabled(false);
  for (QLabel* l : values_) l->clear();
  exec();
  return true;
}

void TfmmAvVal::SetButtons(bool enabled) {
  get_->setEnabled(enabled);
  exit_->setEnabled(enabled);
  // Save and print are enabled only when values exist.
  save_->setEnabled(enabled && haveValues_);
  print_->setEnabled(enabled && haveValues_);
}

void TfmmAvVal::ButtonGetDataClick() {
  // A click while an averaging runs is ignored.
  if (worker_.Running()) return;
  const int32_t channel = channel_;
  const int address = address_;
  // The identity is needed both by the passes and by the report; a device that does not answer
  // gets a message and nothing starts.
  const auto identity = ReadIdentityWaiting(channel, address);
  if (!identity) {
    MsgNoAnswer(address);
    return;
  }
  identity_ = *identity;
  SetButtons(false);
  stop_ = false;
  worker_.SetActivity(Utf8(accuracytexts::kAvCaption));
  // Shared, so the worker writes the result and the finish handler reads it after the worker has
  // ended.
  auto result = std::make_shared<std::optional<TDeviceAverages>>();
  // The progress callback's posts may run after the window is gone; QPointer makes them return
  // early then.
  QPointer<TfmmAvVal> self(this);
  const TSensorType id = identity_;
  worker_.Start(
      [=, this](TWorkerContext& context) {
        TPassSettings settings;
        settings.passCount = kReadings;
        settings.passPauseMs = kPauseMs;
        // stop_ is handed to the passes; reject sets it to end the readings.
        TAdjustmentPasses passes(channel, address, id, settings, stop_, [&context, self](int reading, double) {
          context.Post([self, reading] {
            if (!self) return;
            self->progress_->setValue(reading);
            self->counter_->setText(FormatC("%2d", reading));
          });
        });
        TDeviceAverages averages;
        // A failed averaging leaves the result empty, so the finish handler changes no label and
        // haveValues_ keeps its earlier value.
        if (passes.AverageDeviceData(averages)) *result = averages;
      },
      [this, result] {
        progress_->setValue(0);
        counter_->clear();
        if (*result) {
          texts_ = AveragedTexts(**result);
          const QStringList* rows[4] = {&texts_.current, &texts_.voltage, &texts_.active, &texts_.reactive};
          for (int row = 0; row < 4; ++row)
            for (int p = 0; p < 3; ++p) values_[static_cast<size_t>(row * 3 + p)]->setText(rows[row]->value(p));
          haveValues_ = true;
        }
        SetButtons(true);
      });
}

void TfmmAvVal::Output(int mode) {
  TReportWriter report;
  // The report uses the identity and address of the last Get and the current time.
  for (const QString& line : AveragedReport(identity_, address_, texts_, QDateTime::currentDateTime())) report.AddLine(line);
  report.Output(mode);
}

void TfmmAvVal::reject() {
  // Closing ends the readings at the next one.
  stop_ = true;
  // The dialog closes only after the worker has ended.
  if (worker_.Running()) worker_.Wait(this);
  QDialog::reject();
}

}  // namespace morvell
