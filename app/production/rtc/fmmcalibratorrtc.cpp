/*
 * Dialog that drives clock calibration. Prepare resets the lamps and list, then runs
 * TRtcCalibration::Prepare under a waiting call and records whether the operator was asked to
 * switch lines. OpenInteractive then shows the dialog modally; OpenAutomatic runs the calibration
 * directly. The two buttons start work on worker_, and the worker's events or lines are posted
 * back and shown through Show. The shared stop_ flag lets Stop, reject and the destructor end a
 * running calibration. Each lamp keeps its look in a "look" property, which Look reads.
 */
#include "production/rtc/fmmcalibratorrtc.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

#include <memory>

#include "core/messageservice.h"
#include "core/settingkeys.h"
#include "core/utf8text.h"
#include "core/waitingcall.h"
#include "production/productiontexts.h"
#include "production/rtc/printerclock.h"
#include "ui/placement.h"

namespace morvell {
namespace {

// Looks 5, 6 and 8 colour a lamp green, red and orange. 7 and any other value show gray.
constexpr int kPassed = 5, kFailed = 6, kNotDone = 7, kBusy = 8;
constexpr int kBlinkMs = 250;

const char* LookColour(int look) {
  switch (look) {
    case kPassed: return "green";
    case kFailed: return "red";
    case kBusy: return "orange";
    default: return "gray";
  }
}

}  // namespace

TfmCalibratorRTC::TfmCalibratorRTC(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("fmCalibratorRTC"));
  auto* grid = new QGridLayout(this);
  title_ = new QLabel(Utf8(servicetexts::kRtcTitle), this);
  grid->addWidget(title_, 0, 0, 1, 3);
  // Lamps sit in row 1. Their object names are what Look searches for.
  auto lamp = [this, grid](const char* name, const char* text, int column) {
    auto* label = new QLabel(Utf8(text), this);
    label->setObjectName(QLatin1String(name));
    grid->addWidget(label, 1, column);
    return label;
  };
  timerRunOk_ = lamp("TimerRunOK", servicetexts::kTimerRunOk, 0);
  processing_ = lamp("Processing", servicetexts::kProcessing, 1);
  termination_ = lamp("Termination", servicetexts::kTermination, 2);
  calibratorLabel_ = new QLabel(this);
  calibratorLabel_->setObjectName(QStringLiteral("WrkCalibratorLabel"));
  percentLabel_ = new QLabel(this);
  percentLabel_->setObjectName(QStringLiteral("WrkPercentLabel"));
  grid->addWidget(calibratorLabel_, 2, 0);
  grid->addWidget(percentLabel_, 2, 1);
  box_ = new QListWidget(this);
  box_->setObjectName(QStringLiteral("BoxData"));
  grid->addWidget(box_, 3, 0, 1, 3);
  run_ = new QPushButton(Utf8(servicetexts::kStart), this);
  run_->setObjectName(QStringLiteral("ButtonRun"));
  run_->setToolTip(Utf8(servicetexts::kStartHint));
  runLpt_ = new QPushButton(Utf8(servicetexts::kForward), this);
  runLpt_->setObjectName(QStringLiteral("RunButtonLPT"));
  grid->addWidget(run_, 4, 0);
  grid->addWidget(runLpt_, 4, 2);
  connect(run_, &QPushButton::clicked, this, [this] { ButtonRunClick(); });
  connect(runLpt_, &QPushButton::clicked, this, [this] { RunButtonLPTClick(); });
  blink_.setInterval(kBlinkMs);
  // While blinking, the Processing lamp alternates between busy and passed every 250 ms.
  connect(&blink_, &QTimer::timeout, this, [this] {
    blinkOn_ = !blinkOn_;
    SetLook(processing_, blinkOn_ ? kBusy : kPassed);
  });
  KeepPlaced(this, TPlacement::Standard);
}

TfmCalibratorRTC::~TfmCalibratorRTC() { Stop(); }

// The look is stored as a property so Look can read it back; the colour is set only through the
// style sheet.
void TfmCalibratorRTC::SetLook(QLabel* lamp, int look) {
  lamp->setProperty("look", look);
  lamp->setStyleSheet(QStringLiteral("color: %1").arg(QLatin1String(LookColour(look))));
}

int TfmCalibratorRTC::Look(const char* lamp) const {
  const auto* label = findChild<QLabel*>(QLatin1String(lamp));
  // 0 means no lamp of that name, which is distinct from every look SetLook sets.
  return label ? label->property("look").toInt() : 0;
}

// The calibration object is built without an event callback, so preparing changes no lamp. stop_
// is cleared first so that an earlier stop does not abort this preparation.
bool TfmCalibratorRTC::Prepare(int32_t channel, int address) {
  setWindowTitle(CalibrationCaption(static_cast<uint32_t>(settings::ConstantRTC.Read())));
  channel_ = channel;
  address_ = address;
  box_->clear();
  calibratorLabel_->clear();
  percentLabel_->clear();
  for (QLabel* lamp : {timerRunOk_, processing_, termination_}) SetLook(lamp, kNotDone);
  switched_ = false;
  stop_ = false;
  const TRtcPreparation p = CallWaiting<TRtcPreparation>([channel, address, this] {
    TRtcCalibration calibration(channel, address, stop_, {});
    return calibration.Prepare();
  });
  switched_ = p.switched;
  // True only when Found() holds for the preparation.
  return p.Found();
}

bool TfmCalibratorRTC::OpenInteractive(int32_t channel, int address) {
  if (!Prepare(channel, address)) return false;
  run_->setEnabled(true);
  exec();
  return true;
}

// The calibration runs with no events and without showing the window. The result is true only when
// Run selected a calibrator.
bool TfmCalibratorRTC::OpenAutomatic(int32_t channel, int address) {
  if (!Prepare(channel, address)) return false;
  const double constant = settings::ConstantRTC.Read();
  const bool switched = switched_;
  const TRtcRun run = CallWaiting<TRtcRun>([channel, address, constant, switched, this] {
    TRtcCalibration calibration(channel, address, stop_, {});
    return calibration.Run(constant, switched);
  });
  return run.selected.has_value();
}

void TfmCalibratorRTC::ButtonRunClick() {
  // A click while the worker is running is ignored.
  if (worker_.Running()) return;
  run_->setEnabled(false);
  box_->clear();
  calibratorLabel_->clear();
  for (QLabel* lamp : {timerRunOk_, processing_, termination_}) SetLook(lamp, kNotDone);
  stop_ = false;
  const double constant = settings::ConstantRTC.Read();
  const int32_t channel = channel_;
  const int address = address_;
  const bool switched = switched_;
  // Events are posted to the dialog's thread through the worker context. The QPointer drops them
  // if the dialog has been destroyed in the meantime.
  QPointer<TfmCalibratorRTC> self(this);
  worker_.Start(
      [=, this](TWorkerContext& context) {
        TRtcCalibration calibration(channel, address, stop_, [&context, self](const TRtcEvent& e) {
          context.Post([self, e] {
            if (self) self->Show(e);
          });
        });
        calibration.Run(constant, switched);
      },
      [this] {
        // When the worker finishes, blinking stops, Start is enabled again and the activity
        // indicator opened by Activity events is hidden.
        blink_.stop();
        run_->setEnabled(true);
        Messages().HideActivity();
      });
}

void TfmCalibratorRTC::RunButtonLPTClick() {
  if (worker_.Running()) return;
  run_->setEnabled(false);
  runLpt_->setEnabled(false);
  box_->clear();
  stop_ = false;
  const int32_t channel = channel_;
  const int address = address_;
  // The end state is shared by the worker, which writes it, and the finish handler, which reads it
  // afterwards. It starts as Done, so a run that returns normally shows no message.
  auto end = std::make_shared<TPrinterClockEnd>(TPrinterClockEnd::Done);
  QPointer<TfmCalibratorRTC> self(this);
  worker_.Start(
      [=, this](TWorkerContext& context) {
        // Created on the worker, so its destructor closes the printer status port when the
        // measurement ends.
        TPrinterPortEdges edges;
        *end = MeasurePrinterClock(channel, address, edges, stop_, [&context, self](const QString& line) {
          context.Post([self, line] {
            if (self) self->box_->addItem(line);
          });
        });
      },
      [this, end] {
        run_->setEnabled(true);
        runLpt_->setEnabled(true);
        const QString text = PrinterClockEndText(*end);
        // Done and Stopped give empty text, so no message is shown for them.
        if (!text.isEmpty()) Messages().ShowError(text);
      });
}

void TfmCalibratorRTC::Show(const TRtcEvent& e) {
  switch (e.kind) {
    case TRtcEvent::Activity:
      Messages().ShowActivity(e.text);
      break;
    case TRtcEvent::Processing:
      // Processing true starts the blink. Processing false stops it and sets the lamp to not done.
      if (e.flag) {
        blink_.start();
      } else {
        blink_.stop();
        SetLook(processing_, kNotDone);
      }
      break;
    case TRtcEvent::Measured:
      SetLook(timerRunOk_, e.flag ? kPassed : kFailed);
      break;
    case TRtcEvent::Line:
      box_->addItem(e.text);
      break;
    // The list is replaced with the sorted lines, and the label shows the number of the calibrator
    // chosen first.
    case TRtcEvent::Sorted:
      box_->clear();
      box_->addItems(e.lines);
      calibratorLabel_->setText(e.text);
      break;
    case TRtcEvent::Decided:
      SetLook(termination_, e.flag ? kPassed : kFailed);
      break;
  }
}

void TfmCalibratorRTC::Stop() {
  // The flag is set before waiting, and the calibration checks it at least every 250 ms of its
  // pauses.
  stop_ = true;
  if (worker_.Running()) worker_.Wait(this);
}

void TfmCalibratorRTC::reject() {
  // Stopping comes first so that no worker is left posting to a closed dialog.
  Stop();
  QDialog::reject();
}

}  // namespace morvell
