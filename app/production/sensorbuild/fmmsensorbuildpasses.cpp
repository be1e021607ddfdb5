// The adjustment window's passes: the stages, the range buttons and the
// progress, "Вернуть", "Просмотр", "Следующий", and the two ranges with
// the stand server.
#include "production/sensorbuild/fmmsensorbuild.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>

#include "core/enginecontext.h"
#include "core/messageservice.h"
#include "core/utf8text.h"
#include "core/windowregistry.h"
#include "production/coefficienteditor/coefficientdevice.h"
#include "production/coefficienteditor/fmmk.h"
#include "production/sensorbuild/sensorbuildwindowparts.h"
#include "production/workplace/buildstages.h"
#include "production/workplace/buildtexts.h"
#include "production/workplace/standclient.h"
#include "ui/questions.h"

namespace morvell {

using namespace buildtexts;
using namespace sensorbuild;

namespace {

// How long each stand request in BuildAllPass is left to settle before the device is read. A stop
// during this pause ends the run with no message, because Pause then returns false.
constexpr int kSettleMs = 10000;      // the stand's current settling
// ApplyStage takes its event as an int, so the PassOk cast is kept here once.
constexpr int kEventPassOk = static_cast<int>(TBuildEvent::PassOk);

// A printf pattern applied to one double. For example, "%1.1f" with 5 gives "5.0".
QString Format(const char* pattern, double value) { return QString::asprintf(pattern, value); }

}  // namespace

// --- the passes -------------------------------------------------------------------

TPassSettings TfmSensorBuild::PassSettings() {
  // Reads the editor on the GUI thread before any job starts. A count of zero falls back to 20, so
  // an editor at 0 gives 20 readings and a progress maximum of 20, never 0.
  const int count = passCountEdit_->value();
  passCount_ = count != 0 ? count : 20;
  progress_->setMaximum(passCount_);
  return StoredPassSettings(passCount_, passPause_);
}

void TfmSensorBuild::PassEnd() {
  Messages().HideActivity();
  SetAllButtons(true);
  SetBusy(false);
}

// Refuses while busy, or when the divisor is zero, before busy_ is set, so the error leaves the
// window idle. The chain then runs the address check, the identity read, the start coefficients
// when they are not yet done, and finally the pending stage. Every failing link ends in PassEnd,
// which releases busy_.
void TfmSensorBuild::BuildPassOKClick() {
  if (busy_) return;
  if (Divisor() == 0) {
    Messages().ShowError(Utf8(kDivisorZero));
    return;
  }
  busy_ = true;
  CheckAddress([this](bool ok) {
    if (!ok) return PassEnd();
    ReadIdentity([this](bool read) {
      if (!read) return PassEnd();
      auto go = [this] {
        const bool tuning = HasPhaseTuning(identity_);
        setD1_->setEnabled(true);
        setD2_->setEnabled(true);
        // The phase button opens only for devices that report phase tuning.
        setPhase_->setEnabled(tuning);
        RunPendingStage();
      };
      if (startDone_) return go();
      // The start step's result is ignored here: the stage runs either way, and a failure shows
      // only on the coefficient lamp.
      StepStartCoefficients([go](bool) { go(); });
    });
  });
}

// Dispatches on stage_. kStageRead only reads the block back. Every other stage becomes a pass:
// kStageRange1 and kStageRange2 map to their ranges, and anything else maps to Phase.
void TfmSensorBuild::RunPendingStage() {
  const int32_t channel = channel_;
  const int address = address_;
  if (stage_ == kStageRead) {
    // The worker job and the done callback must see the same block after the job returns, so it is
    // shared.
    auto block = std::make_shared<TCoefficientBlock>();
    Run(
        [channel, address, block](const TSensorBuildSteps&, TWorkerContext&) {
          if (!ReadCoefficientBlock(channel, address, *block)) return TBuildStepOutcome{false, Utf8(kCannotReadK)};
          // A block made only of zero bytes is refused with its own message. newBlock_ and the
          // stage then stay as they were.
          if (std::all_of(block->begin(), block->end(), [](uint8_t b) { return b == 0; }))
            return TBuildStepOutcome{false, Utf8(kZeroK)};
          return TBuildStepOutcome{};
        },
        [this, block](bool ok) {
          if (ok) {
            newBlock_ = *block;
            ApplyStage(kStageRead, static_cast<int>(TBuildEvent::CoefficientsRead));
          }
          PassEnd();
        });
    return;
  }
  const int stage = stage_;
  const TBuildPassKind kind = stage == kStageRange1   ? TBuildPassKind::Range1
                              : stage == kStageRange2 ? TBuildPassKind::Range2
                                                      : TBuildPassKind::Phase;
  // passCopy_ keeps the block as it stood when entering range 2.
  if (kind == TBuildPassKind::Range2) passCopy_ = newBlock_;
  // Every input is copied here on the GUI thread. The job reaches the window only through
  // context.Post, apart from the activity text.
  const TPassSettings settings = PassSettings();
  const TSensorType identity = identity_;
  const int divisor = Divisor();
  const TCoefficientBlock block = newBlock_;
  auto stop = stop_;
  auto result = std::make_shared<TBuildPassResult>();
  SetAllButtons(false);
  Run(
      [this, channel, address, identity, settings, kind, divisor, block, stop, result](const TSensorBuildSteps&,
                                                                                      TWorkerContext& context) {
        // Returning false after a stop during the opening pause ends the pass with no message.
        if (!WorkerEngineContext(context).Pause(300)) return TBuildStepOutcome{false, {}};
        TBuildPassCalls calls;
        // The callbacks capture the worker context by reference. This works only because
        // RunBuildPass calls them inside this job. Progress itself runs on the GUI thread through
        // Post.
        calls.progress = [this, &context](int reading, double current) {
          context.Post([this, reading, current] { Progress(reading, current); });
        };
        calls.activity = [](const QString& text) { Messages().ShowActivity(text); };
        calls.question = [this, &context](const QString& text) { context.Post([this, text] { ask_->setText(text); }); };
        *result = RunBuildPass(channel, address, identity, settings, kind, divisor, block, *stop, calls);
        WorkerEngineContext(context).Pause(300);
        return TBuildStepOutcome{result->ok, {}};
      },
      [this, stage, kind, result](bool) {
        // The pass's messages are shown as errors whether the pass succeeded or not.
        for (const QString& m : result->messages) Messages().ShowError(m);
        setCurrentLabel_->setStyleSheet({});
        // When the start test fails, the stage takes the StartTestFailed event and newBlock_ stays
        // untouched.
        if (!result->startTestPassed) {
          ApplyStage(stage, static_cast<int>(TBuildEvent::StartTestFailed));
          return PassEnd();
        }
        // Any block the pass returns, either the one written or the one read back after a failed
        // write, replaces newBlock_ even when the pass failed.
        if (result->block) newBlock_ = *result->block;
        if (result->ok) {
          // A successful range 2 sets the block that "Вернуть" writes back. A successful range 1
          // or phase pass sets passCopy_ instead.
          if (kind == TBuildPassKind::Range2)
            restoreBlock_ = newBlock_;
          else
            passCopy_ = newBlock_;
          ClearPassLabels();
          autoSwitch_->setChecked(false);
          ApplyStage(stage, kEventPassOk);
        } else if (result->blockLost) {
          ApplyStage(stage, static_cast<int>(TBuildEvent::StartTestFailed));  // from reading the block again
        } else {
          ApplyStage(stage, static_cast<int>(TBuildEvent::PassFailed));
        }
        PassEnd();
      });
}

// NextStage returns the next stage and prompt, and optionally the buttons and range. Only the
// optional parts that are present are applied.
void TfmSensorBuild::ApplyStage(int stage, int event) {
  const TStageStep step = NextStage(stage, static_cast<TBuildEvent>(event), HasPhaseTuning(identity_));
  stage_ = step.stage;
  SetPrompt(step.prompt);
  if (step.buttons) SetRangeButtons(*step.buttons);
  if (step.range) SetRange(*step.range);
}

void TfmSensorBuild::SetPrompt(int prompt) {
  const TPromptTexts texts = PromptTexts(prompt);
  ask_->setText(Utf8(texts.question));
  passOk_->setToolTip(Utf8(texts.hint));
  passOk_->setText(Utf8(texts.caption));
}

// The computed current goes into the shared atomic, which Progress compares every reading against.
void TfmSensorBuild::SetRange(int range) {
  range_ = range;
  const double current = RangeCurrent(identity_.inputCurrent, range, Divisor());
  *setCurrent_ = current;
  // One decimal place, so 12.5 shows as "12.5".
  setCurrentLabel_->setText(Format("%1.1f", current));
  rangeLabel_->setText(QString::number(range));
  Messages().ShowActivity(Format(kSetCurrent, current));
}

void TfmSensorBuild::SetRangeButtons(int stage) {
  const TRangeButtons b = RangeButtons(stage, HasPhaseTuning(identity_));
  setD1_->setEnabled(b.range1);
  setD2_->setEnabled(b.range2);
  setPhase_->setEnabled(b.phase);
}

void TfmSensorBuild::ClearPassLabels() {
  rangeLabel_->clear();
  setCurrentLabel_->clear();
  tickCount_->clear();
  progress_->setValue(0);
  Messages().HideActivity();
}

// The bar is clipped to its maximum, while the counter is not. For example, reading 25 with a
// maximum of 20 shows a full bar and "025". Out of tolerance turns the label red and beeps on each
// such reading.
void TfmSensorBuild::Progress(int reading, double current) {
  progress_->setValue(std::min(reading, progress_->maximum()));
  tickCount_->setText(QString::asprintf("%03d", reading));
  setCurrentLabel_->setText(Format("%1.3f", current));
  const bool off = CurrentOutOfTolerance(*setCurrent_, current);
  setCurrentLabel_->setProperty("outOfTolerance", off);
  setCurrentLabel_->setStyleSheet(off ? QStringLiteral("color: red") : QStringLiteral("color: black"));
  if (off) QApplication::beep();
}

// --- "Вернуть", "Просмотр", "Следующий" ------------------------------------------

void TfmSensorBuild::RestoreSaveKClick() {
  // Writes restoreBlock_ back and verifies it. restoreBlock_ comes from the start coefficients or
  // from the last successful range 2. Only on success does newBlock_ take the restored block.
  if (busy_) return;
  busy_ = true;
  SetAllButtons(false);
  const int32_t channel = channel_;
  const int address = address_;
  const TCoefficientBlock block = restoreBlock_;
  Run(
      [channel, address, block](const TSensorBuildSteps&, TWorkerContext& context) {
        WorkerEngineContext(context).Pause(300);
        Messages().ShowActivity(Utf8(kRestoring));
        const auto failure = WriteAndVerifyCoefficients(channel, address, block);
        if (failure) return TBuildStepOutcome{false, *failure};
        return TBuildStepOutcome{};
      },
      [this, block](bool ok) {
        if (ok) newBlock_ = block;
        PassEnd();
      });
}

void TfmSensorBuild::ButonVideoKClick() {
  // An open registered TfmK is reused. Otherwise a temporary one is owned here and destroyed when
  // the method returns.
  auto* window = Windows().Find<TfmK>(QStringLiteral("TfmK"));
  std::unique_ptr<TfmK> own;
  if (!window) {
    own = std::make_unique<TfmK>(this);
    window = own.get();
  }
  window->View(channel_, address_, newBlock_, passCopy_);
}

// Refused while busy. Otherwise it unchecks the automatic switch and initialises the same channel
// afresh.
void TfmSensorBuild::NextSensorClick() {
  if (busy_) return;
  autoSwitch_->setChecked(false);
  Initialise(channel_);
}

// --- the two ranges with the stand server ----------------------------------------

void TfmSensorBuild::BuildAllPass() {
  // Connects to the stand server and, for each range, asks for that range's current, waits
  // kSettleMs and then runs the pass. Range 1 comes first, preceded by the start coefficients when
  // they are not yet done. The device's address and identity are checked first so the nominal
  // current is known.
  if (busy_) return;
  busy_ = true;
  SetAllButtons(false);
  // The device first: the stand is asked for its nominal current.
  CheckAddress([this](bool ok) {
    if (!ok) return PassEnd();
    ReadIdentity([this](bool read) {
      if (!read) return PassEnd();
      // The worker fills this state and the done callback reads it once the job has returned.
      // Members are copied from it only on the GUI thread.
      struct TAllPass {
        bool startWritten = false;
        TCoefficientBlock fresh{}, restore{};
        TSensorType identity{};
        std::optional<TBuildPassResult> range1, range2;
      };
      auto state = std::make_shared<TAllPass>();
      state->identity = identity_;
      const int32_t channel = channel_;
      const int address = address_;
      const bool startDone = startDone_;
      const TCoefficientBlock block = newBlock_;
      const TPassSettings settings = PassSettings();
      const int divisor = Divisor();
      // The pipe name is read on the GUI thread before the job starts.
      const std::string name = settings::BuildExchangePipe.Read().toStdString();
      auto stop = stop_;
      auto current = setCurrent_;
      // Range 1's prompt and current are set before the job. Range 2's are posted from the worker
      // later.
      SetPrompt(kPromptRange1);
      SetRange(1);
      Run(
          [this, state, channel, address, startDone, block, settings, divisor, name, stop, current](
              const TSensorBuildSteps& steps, TWorkerContext& context) {
            TStandClient stand([stop] { return stop->load(); });  // released on every way out
            if (!stand.Connect(name)) return TBuildStepOutcome{false, Utf8(kServerNotFound)};
            const double nominal = state->identity.inputCurrent;
            if (!stand.Exchange(StandRequestFor(RangeCurrent(nominal, 1, divisor))))
              return TBuildStepOutcome{false, *stop ? QString() : Utf8(kServerSilent)};
            if (!WorkerEngineContext(context).Pause(kSettleMs)) return TBuildStepOutcome{false, {}};
            TCoefficientBlock working = block;
            // When the start coefficients are written here, their results stay in state until the
            // done callback copies them into the members.
            if (!startDone) {
              const auto outcome = steps.StartCoefficients(address, state->fresh, state->restore, state->identity);
              if (!outcome.ok) return outcome;
              state->startWritten = true;
              working = state->fresh;
            }
            TBuildPassCalls calls;
            calls.progress = [this, &context](int reading, double a) {
              context.Post([this, reading, a] { Progress(reading, a); });
            };
            calls.activity = [](const QString& text) { Messages().ShowActivity(text); };
            calls.question = [this, &context](const QString& text) { context.Post([this, text] { ask_->setText(text); }); };
            state->range1 = RunBuildPass(channel, address, state->identity, settings, TBuildPassKind::Range1, divisor,
                                         working, *stop, calls);
            // A failed range 1, or a stop, ends the run before range 2. The range 1 result is kept
            // so its messages are still shown.
            if (!state->range1->ok || *stop) return TBuildStepOutcome{false, {}};
            // A successful pass always carries a block, because RunBuildPass sets one whenever ok
            // is true.
            working = *state->range1->block;
            context.Post([this, working] {
              passCopy_ = working;
              SetPrompt(kPromptRange2);
              SetRange(2);
            });
            *current = RangeCurrent(nominal, 2, divisor);
            if (!stand.Exchange(StandRequestFor(RangeCurrent(nominal, 2, divisor))))
              return TBuildStepOutcome{false, *stop ? QString() : Utf8(kServerSilent)};
            if (!WorkerEngineContext(context).Pause(kSettleMs)) return TBuildStepOutcome{false, {}};
            state->range2 = RunBuildPass(channel, address, state->identity, settings, TBuildPassKind::Range2, divisor,
                                         working, *stop, calls);
            return TBuildStepOutcome{state->range2->ok, {}};
          },
          [this, state](bool) {
            if (state->startWritten) {
              identity_ = state->identity;
              newBlock_ = state->fresh;
              restoreBlock_ = state->restore;
              startDone_ = true;
              SetLook(dK_, kPassed);
            }
            for (const auto* pass : {&state->range1, &state->range2}) {
              if (!*pass) continue;
              for (const QString& m : (*pass)->messages) Messages().ShowError(m);
              if ((*pass)->block) newBlock_ = *(*pass)->block;
            }
            if (state->range1 && state->range1->ok) passCopy_ = *state->range1->block;
            if (state->range2 && state->range2->ok) {
              restoreBlock_ = newBlock_;
              ClearPassLabels();
            }
            setCurrentLabel_->setStyleSheet({});
            stage_ = kStageRead;
            SetPrompt(kPromptReady);
            PassEnd();
          });
    });
  });
}

}  // namespace morvell
