// TfmSensorBuild: the adjustment workplace. A row of preparation steps
// (each with its "Ok" button and indicator), the automatic preparation, the
// interactive passes by stage, "Вернуть", "Просмотр", "Следующий", and the
// two-range adjustment with the stand server. Every device sequence runs on
// the worker; dialogs and windows of the steps open between the jobs.
#pragma once

#include <QDialog>
#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "production/coefficients/coefficientblock.h"
#include "core/worker.h"
#include "io4710.h"
#include "production/sensorbuild/sensorbuildpass.h"
#include "production/sensorbuild/sensorbuildsteps.h"

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace morvell {

class TWindowRegistry;

class TfmSensorBuild : public QDialog {
  Q_OBJECT

 public:
  explicit TfmSensorBuild(QWidget* parent = nullptr);
  ~TfmSensorBuild() override;

  // Initialises the workplace for the channel and shows it modally.
  bool Open(int32_t channel);
  // The initialisation alone: the view reset, the settings loaded, stage 0.
  void Initialise(int32_t channel);

  // The automatic two-range adjustment with the stand server.
  void BuildAllPass();

  // For tests: the pending stage, an indicator's look (5 passed, 6 failed,
  // 7 not done), the new block, and whether a sequence is running.
  int Stage() const { return stage_; }
  int Look(const char* indicator) const;
  const TCoefficientBlock& NewBlock() const { return newBlock_; }
  bool Busy() const { return busy_; }
  // The step buttons take a click again (800 ms after a step ended).
  bool StepsEnabled() const { return controlsEnabled_; }

 signals:
  // A click's sequence (a step, the automatic preparation, a pass) has ended.
  void Idle();

 public slots:
  // Closing stops a running step or pass within a second and releases the stand.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  using TDone = std::function<void(bool ok)>;
  using TJob = std::function<TBuildStepOutcome(const TSensorBuildSteps& steps, TWorkerContext& context)>;

  // The step buttons' discipline.
  bool BeginStep();
  void EndStep();
  void RunStep(bool needsIdentity, std::function<void(TDone)> body);
  void SetStepButtons(bool on);
  void SetAllButtons(bool on);
  void SetBusy(bool busy);

  // Runs a device job on the worker; its message shown, then `done`.
  void Run(TJob job, TDone done);
  // Run, then the step's lamp passed or failed.
  void RunLampStep(QLabel* lamp, TJob job, TDone done);
  // A step on the device's identity: the one read already, or (with
  // `readIfUnknown`) read on the worker first, the step then followed by a
  // 200 ms pause.
  using TIdentityStep = TBuildStepOutcome (TSensorBuildSteps::*)(int address, const TSensorType& identity) const;
  void RunIdentityStep(QLabel* lamp, TIdentityStep step, bool readIfUnknown, TDone done);
  void CheckAddress(TDone done);
  void ReadIdentity(TDone done);
  void ShowIdentity();

  // The steps; each calls `done` with its result.
  void StepAddress(TDone done);
  void StepType(TDone done);
  void StepStartCoefficients(TDone done);
  void StepPasswords(TDone done);
  void StepSetpoints(TDone done);
  void StepTariff(TDone done);
  void StepClock(TDone done);
  void StepJournals(TDone done);
  void StepCalibration(TDone done);
  void StepConfig(TDone done);

  void AutoSwitchClick();
  void AutoSteps(int from);
  void AutoEnd(bool ready);
  void BuildPassOKClick();
  void RunPendingStage();
  void ApplyStage(int stage, int event);
  void SetPrompt(int prompt);
  void SetRange(int range);
  void SetRangeButtons(int stage);
  void ClearPassLabels();
  void Progress(int reading, double current);
  void RateOkClick();
  void RateEscClick();
  void ShowRateEditors(bool on);
  void RestoreSaveKClick();
  void ButonVideoKClick();
  void NextSensorClick();
  void ResetView();
  void SetLook(QLabel* indicator, int look);
  TPassSettings PassSettings();
  int Divisor() const;

  void PassEnd();

  TWorker worker_;
  std::shared_ptr<std::atomic<bool>> stop_ = std::make_shared<std::atomic<bool>>(false);
  int32_t channel_ = IO4710_NO_CHANNEL;
  int address_ = 0;
  bool addressKnown_ = false;
  TSensorType identity_{};
  bool identityRead_ = false;
  bool startDone_ = false;
  int stage_ = 0;
  int range_ = 1;
  std::shared_ptr<std::atomic<double>> setCurrent_ = std::make_shared<std::atomic<double>>(0.0);
  TCoefficientBlock newBlock_{};
  TCoefficientBlock restoreBlock_{};
  TCoefficientBlock passCopy_{};
  TDone pendingRates_;  // the clock calibration step while the rate editors are shown
  bool controlsEnabled_ = true;
  bool busy_ = false;
  bool autoRunning_ = false;
  int passCount_ = 100;
  int passPause_ = 2000;

  QList<QPushButton*> stepButtons_;
  QList<QLabel*> indicators_;
  QLabel *dAddress_, *dType_, *dK_, *dPassword_, *dStatus_, *dTZ_, *dTime_, *dMagazine_, *dCalcCRC_, *dConfig_;
  QLabel *addressLabel_, *version_, *revision_, *nominalCurrent_, *nominalVoltage_, *serial_, *phases_;
  QLabel *ask_, *setCurrentLabel_, *rangeLabel_, *tickCount_;
  QProgressBar* progress_;
  QCheckBox* autoSwitch_;
  QPushButton *passOk_, *setD1_, *setD2_, *setPhase_, *view_, *restore_, *next_, *exit_, *allPass_;
  QPushButton *rateOk_, *rateEsc_, *rtsSet_, *rtsExit_;
  QSpinBox *divisor_, *passCountEdit_, *firstRate_, *secondRate_;
};

// Registers the command of the production menu's adjustment workplace; the
// window is created for each run and destroyed after it.
void RegisterSensorBuildWindow(TWindowRegistry& registry);

}  // namespace morvell
