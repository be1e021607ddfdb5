/*
 * Builds the curve-stop dialog: sixteen labelled check boxes for the stop mask with read, save and
 * clear buttons, plus two spin boxes with get and set buttons for the buffer count and the records
 * kept after a fault. Every device action goes through Run, which disables all five buttons and
 * starts the job on worker_. On completion it re-enables them, hides the activity text, calls the
 * caller's callback, shows the outcome and emits Done. Successful reads and clears redraw the
 * boxes through ShowMask, which picks labels and ticks by engine_.Variant18(). Saving turns the
 * ticks back into a mask, using the variant and the last mask read.
 */
#include "config/fmmcfgstopcurve.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/curvestoptexts.h"
#include "core/commandtable.h"
#include "core/messages.h"
#include "core/messageservice.h"
#include "core/utf8text.h"
#include "core/windowregistry.h"
#include "devices/devicechoice.h"

namespace morvell {
namespace {

namespace texts = curvestoptexts;

// Object names of the sixteen boxes, in the same index order as boxes_, labels_ and the tick array
// from CurveStopBoxes; index 15 is the box that ShowMask enables only for variant 18.
const char* const kBoxNames[16] = {"Crash_MAX_CURRENT", "Crash_MAX_VOLTAGE", "Crash_MIN_VOLTAGE", "Crash_ACTIV_POWER",
                                   "Crash_REACT_POWER", "Crash_AI_MAXCUR_1", "Crash_AI_MINCUR_1", "Crash_AI_MAXCUR_2",
                                   "Crash_AI_MINCUR_2", "Crash_FORHIGH_TC1", "Crash_FORHIGH_TC2", "Crash_FORHIGH_TC3",
                                   "Crash_FORHIGH_TC4", "Crash_FORHIGH_TC5", "Crash_FORHIGH_TC6", "LMDCheckBox7"};
// Offset of the dialog from its parent's position, applied in showEvent each time the dialog
// appears.
constexpr int kMainLeft = 7, kMainTop = 186;

// Makes a named push button; a null hint leaves it without a tool tip, as for the two buffer
// buttons.
QPushButton* Button(const char* name, const char* text, const char* hint) {
  auto* b = new QPushButton(Utf8(text));
  b->setObjectName(QLatin1String(name));
  if (hint) b->setToolTip(Utf8(hint));
  return b;
}

}  // namespace

TfmCfgStopCurve::TfmCfgStopCurve(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TfmCfgStopCurve"));
  setWindowTitle(Utf8(texts::kCaption));
  auto* maskBox = new QGroupBox(Utf8(texts::kTitle));
  auto* grid = new QGridLayout(maskBox);
  // Row i holds box i and label i; the labels start with the non-18 texts, and ShowMask replaces
  // them once a read has given the variant.
  for (int i = 0; i < 16; ++i) {
    boxes_[i] = new QCheckBox;
    boxes_[i]->setObjectName(QLatin1String(kBoxNames[i]));
    labels_[i] = new QLabel(Utf8(texts::kLabelsOther[i]));
    labels_[i]->setObjectName(QStringLiteral("xLabel%1").arg(i + 1));
    // The buddy link lets a mnemonic in the label move focus to its box.
    labels_[i]->setBuddy(boxes_[i]);
    grid->addWidget(boxes_[i], i, 0);
    grid->addWidget(labels_[i], i, 1);
  }
  readButton_ = Button("ReadButton", texts::kGet, texts::kGetHint);
  saveButton_ = Button("SaveButton", texts::kSet, texts::kSetHint);
  clearButton_ = Button("ButtonClear", texts::kClear, texts::kClearHint);
  auto* maskButtons = new QHBoxLayout;
  for (QPushButton* b : {readButton_, saveButton_, clearButton_}) maskButtons->addWidget(b);

  bufferCount_ = new QDoubleSpinBox;
  bufferCount_->setObjectName(QStringLiteral("CurveBufferCount"));
  // Whole numbers 1 to 8 only; the field is a double spin box, so WriteBuffers receives doubles.
  bufferCount_->setRange(1, 8);
  bufferCount_->setDecimals(0);
  bufferCount_->setValue(1);
  stopRecords_ = new QDoubleSpinBox;
  stopRecords_->setObjectName(QStringLiteral("StopCurveRecord"));
  // Records after a fault run from 1 upward; 1 is also the value SetBuffersClick restores when the
  // engine reports a reset.
  stopRecords_->setRange(1, 1e9);
  stopRecords_->setDecimals(0);
  stopRecords_->setValue(1);
  getBuffers_ = Button("GetCurveBufferCount", texts::kGet, nullptr);
  setBuffers_ = Button("SetCurveBufferCount", texts::kSet, nullptr);
  auto* countBox = new QGroupBox(Utf8(texts::kBuffersGroup));
  (new QVBoxLayout(countBox))->addWidget(bufferCount_);
  auto* recordsBox = new QGroupBox(Utf8(texts::kRecordsGroup));
  (new QVBoxLayout(recordsBox))->addWidget(stopRecords_);
  auto* buffers = new QHBoxLayout;
  buffers->addWidget(countBox);
  buffers->addWidget(recordsBox);
  buffers->addWidget(getBuffers_);
  buffers->addWidget(setBuffers_);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(maskBox);
  layout->addLayout(maskButtons);
  layout->addLayout(buffers);

  connect(readButton_, &QPushButton::clicked, this, &TfmCfgStopCurve::ReadClick);
  connect(saveButton_, &QPushButton::clicked, this, &TfmCfgStopCurve::SaveClick);
  connect(clearButton_, &QPushButton::clicked, this, &TfmCfgStopCurve::ClearClick);
  connect(getBuffers_, &QPushButton::clicked, this, &TfmCfgStopCurve::GetBuffersClick);
  connect(setBuffers_, &QPushButton::clicked, this, &TfmCfgStopCurve::SetBuffersClick);
}

void TfmCfgStopCurve::Run(std::function<TEngineOutcome(const TEngineContext&)> job,
                          std::function<void(const TEngineOutcome&)> done) {
  for (QPushButton* b : {readButton_, saveButton_, clearButton_, getBuffers_, setBuffers_}) b->setEnabled(false);
  // The outcome is shared: the worker job fills it and finish reads it, so it has to outlive this
  // call.
  auto outcome = std::make_shared<TEngineOutcome>();
  const auto finish = [this, outcome, done] {
    for (QPushButton* b : {readButton_, saveButton_, clearButton_, getBuffers_, setBuffers_}) b->setEnabled(true);
    Messages().HideActivity();
    if (done) done(*outcome);
    ShowOutcome(*outcome);
    emit Done();
  };
  const bool started = worker_.Start(
      [job, outcome](TWorkerContext& context) {
        *outcome = job(WorkerEngineContext(context));
      },
      finish);
  // If the worker cannot start, the outcome is marked failed and finish runs at once, so the
  // buttons come back and the failure is still reported.
  if (!started) {
    outcome->Fail();
    finish();
  }
}

void TfmCfgStopCurve::ShowMask() {
  // Only after a read that brought the device's type: never from a stale one.
  if (!engine_.Identity()) return;
  // The variant decides both how the last mask splits into sixteen ticks and which of the two
  // label sets is shown.
  const bool v18 = engine_.Variant18();
  const TCurveStopBoxes ticked = CurveStopBoxes(engine_.Mask(), v18);
  for (int i = 0; i < 16; ++i) {
    labels_[i]->setText(Utf8(v18 ? texts::kLabels18[i] : texts::kLabelsOther[i]));
    boxes_[i]->setChecked(ticked[i]);
  }
  // Box 15 means something only for variant 18; otherwise it is greyed out and cleared, so
  // SaveClick reads it as unticked.
  boxes_[15]->setEnabled(v18);
  if (!v18) boxes_[15]->setChecked(false);
}

// Refused while a sequence runs. The done callback writes the local `read` by reference, and Wait
// blocks until the worker ends before that value is returned.
bool TfmCfgStopCurve::Prepare(int32_t channel, int address) {
  if (worker_.Running()) return false;
  engine_.SetDevice(channel, address);
  bool read = false;
  Run([this](const TEngineContext& steps) { return engine_.ReadMask(steps); },
      [this, &read](const TEngineOutcome& outcome) {
        read = outcome.ok;
        if (read) ShowMask();
      });
  worker_.Wait();
  return read;
}

bool TfmCfgStopCurve::OpenForDevice(int32_t channel, int address) {
  if (!Prepare(channel, address)) return false;
  // exec() blocks until the dialog closes, and true is returned whatever the dialog's result.
  exec();
  return true;
}

void TfmCfgStopCurve::showEvent(QShowEvent* event) {
  if (QWidget* main = parentWidget()) move(main->x() + kMainLeft, main->y() + kMainTop);
  QDialog::showEvent(event);
}

// Ignored while busy; the boxes change only when the read succeeds, so a failed read leaves the
// previous ticks on screen.
void TfmCfgStopCurve::ReadClick() {
  if (worker_.Running()) return;
  Run([this](const TEngineContext& steps) { return engine_.ReadMask(steps); },
      [this](const TEngineOutcome& outcome) {
        if (outcome.ok) ShowMask();
      });
}

void TfmCfgStopCurve::SaveClick() {
  // A completed read must have supplied the identity first, so the variant is known.
  if (worker_.Running() || !engine_.Identity()) return;
  TCurveStopBoxes ticked{};
  for (int i = 0; i < 16; ++i) ticked[i] = boxes_[i]->isChecked();
  // The mask is computed on the GUI thread before the job starts and is captured by value. It uses
  // the ticks, the variant and the mask last read.
  const TCurveStopMask mask = CurveStopMaskOf(ticked, engine_.Variant18(), engine_.Mask());
  Run([this, mask](const TEngineContext& steps) { return engine_.WriteMask(mask, steps); }, nullptr);
}

// The clear job ignores the engine context, so it gets no pauses or activity text from the worker.
void TfmCfgStopCurve::ClearClick() {
  if (worker_.Running()) return;
  // Both bytes 0 and the boxes shown again; the device is not written. The
  // type is asked again, as a read does; without it the boxes stay as they are.
  Run([this](const TEngineContext&) { return engine_.ClearMask(); },
      [this](const TEngineOutcome& outcome) {
        if (outcome.ok) ShowMask();
      });
}

void TfmCfgStopCurve::GetBuffersClick() {
  if (worker_.Running()) return;
  // The result holder is shared so the worker job can fill it and the callback can copy count and
  // recordsAfterFault into the spin boxes; on failure the fields keep their values.
  auto buffers = std::make_shared<TCurveBuffers>();
  Run([this, buffers](const TEngineContext&) { return engine_.ReadBuffers(*buffers); },
      [this, buffers](const TEngineOutcome& outcome) {
        if (!outcome.ok) return;
        bufferCount_->setValue(buffers->count);
        stopRecords_->setValue(buffers->recordsAfterFault);
      });
}

void TfmCfgStopCurve::SetBuffersClick() {
  if (worker_.Running()) return;
  // Both values are read from the spin boxes before the job starts, so edits made during the write
  // do not reach it.
  const double count = bufferCount_->value(), records = stopRecords_->value();
  auto reset = std::make_shared<bool>(false);
  Run([this, count, records, reset](const TEngineContext&) { return engine_.WriteBuffers(count, records, *reset); },
      [this, reset](const TEngineOutcome&) {
        // WriteBuffers may set `reset`. The records field then returns to 1 whether or not the
        // write succeeded, because the callback ignores the outcome.
        if (*reset) stopRecords_->setValue(1);
      });
}

void RegisterCurveStopWindow(TWindowRegistry& registry) {
  registry.RegisterWindow(QStringLiteral("TfmCfgStopCurve"), [](QWidget* main) { return new TfmCfgStopCurve(main); });
  // The command finds the window by name and opens it for the requested device; it returns false
  // when the window is missing or the opening read fails.
  registry.RegisterCommand(CommandName(TCommand::CurveConfig), [&registry](const TOpenRequest& r) {
    auto* window = registry.Find<TfmCfgStopCurve>(QStringLiteral("TfmCfgStopCurve"));
    return window && window->OpenForDevice(r.channel, r.address);
  }, TCommandOpening{.ask = [](TOpenRequest& r) { return AskCurveDevice(r, true); }});
}

void TfmCfgStopCurve::done(int result) {
  // A close attempted while busy is dropped, not queued; the user closes again once the sequence
  // has ended.
  if (worker_.Running()) return;  // the device sequence ends first, and reports
  QDialog::done(result);
}

}  // namespace morvell
