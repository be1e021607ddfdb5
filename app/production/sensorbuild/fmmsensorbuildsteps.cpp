// The adjustment window's preparation steps, the rate editors and the
// automatic preparation.
#include "production/sensorbuild/fmmsensorbuild.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>

#include "core/enginecontext.h"
#include "core/messages.h"
#include "core/messageservice.h"
#include "core/utf8text.h"
#include "core/windowregistry.h"
#include "devices/speedtests.h"
#include "production/productiontexts.h"
#include "production/rtc/fmmcalibratorrtc.h"
#include "production/sensorbuild/sensorbuildwindowparts.h"
#include "production/service/checksumcheck.h"
#include "production/workplace/buildtexts.h"
#include "ui/questions.h"
#include "ui/questiontexts.h"

namespace morvell {

using namespace buildtexts;
using namespace sensorbuild;

namespace {

// A model accepted by Is517Model counts only when or517 is set. Otherwise it must be a 4710 with a
// listed variant. For example, a 4710 of variant 0x18 against {0x17, 0x18} is true.
bool IsModel(const TSensorType& id, std::initializer_list<int> variants, bool or517) {
  if (or517 && Is517Model(&id, 0)) return true;
  if (id.model != IO_MODEL_4710) return false;
  return std::find(variants.begin(), variants.end(), id.variant) != variants.end();
}

}  // namespace

// --- the steps --------------------------------------------------------------------

void TfmSensorBuild::StepAddress(TDone done) {
  // Cancelling the dialog fails the step without touching its lamp.
  const auto address = AskBuildAddress(questiontexts::kNewAddressCaption, LastAddress());
  if (!address) return done(false);
  const int next = *address;
  Run(
      [next](const TSensorBuildSteps& steps, TWorkerContext&) {
        if (steps.ChangeAddress(next)) return TBuildStepOutcome{};
        return TBuildStepOutcome{false, Utf8(kAddressNotSet)};
      },
      [this, next, done](bool ok) {
        if (ok) {
          address_ = next;
          addressKnown_ = true;
          // The address is shown as two upper-case hex digits, so 10 becomes "0A".
          addressLabel_->setText(QStringLiteral("%1").arg(next, 2, 16, QLatin1Char('0')).toUpper());
        }
        SetLook(dAddress_, ok ? kPassed : kFailed);
        done(ok);
      });
}

// The serial-number window opens on the GUI thread between jobs, and its result sets the type
// lamp. The job then reads the identity, but only if that window wrote it, and then the checksum
// code. The step reports the window's result, not the job's.
void TfmSensorBuild::StepType(TDone done) {
  TOpenRequest request;
  request.channel = channel_;
  request.address = address_;
  const bool written = Windows().Open(QStringLiteral("SetSerialNumber"), request);
  SetLook(dType_, written ? kPassed : kFailed);
  const int address = address_;
  auto read = std::make_shared<std::optional<TSensorType>>();
  auto code = std::make_shared<int>(TCheckCalcCRC::kNoType);
  Run(
      [written, address, read, code](const TSensorBuildSteps& steps, TWorkerContext& context) {
        if (written) *read = steps.ReadIdentity(address);
        // A stop during this pause skips the checksum, so the code stays kNoType and the CRC lamp
        // shows failed.
        if (!WorkerEngineContext(context).Pause(300)) return TBuildStepOutcome{false, {}};
        *code = steps.Checksum(address);
        return TBuildStepOutcome{};
      },
      [this, written, read, code, done](bool) {
        if (*read) {
          identity_ = **read;
          ShowIdentity();
        }
        // kUnsupported leaves the CRC lamp as it was.
        if (*code == TCheckCalcCRC::kOk)
          SetLook(dCalcCRC_, kPassed);
        else if (*code != TCheckCalcCRC::kUnsupported)
          SetLook(dCalcCRC_, kFailed);
        done(written);
      });
}

// Skipped once done. The identity, the fresh block and the block kept for restoring are copied
// back even on failure, but startDone_ follows the result.
void TfmSensorBuild::StepStartCoefficients(TDone done) {
  if (startDone_) return done(true);
  const int address = address_;
  auto fresh = std::make_shared<TCoefficientBlock>();
  auto restore = std::make_shared<TCoefficientBlock>();
  auto identity = std::make_shared<TSensorType>(identity_);
  Run(
      [address, fresh, restore, identity](const TSensorBuildSteps& steps, TWorkerContext& context) {
        auto outcome = steps.StartCoefficients(address, *fresh, *restore, *identity);
        WorkerEngineContext(context).Pause(200);
        return outcome;
      },
      [this, fresh, restore, identity, done](bool ok) {
        identity_ = *identity;
        newBlock_ = *fresh;
        restoreBlock_ = *restore;
        startDone_ = ok;
        SetLook(dK_, ok ? kPassed : kFailed);
        done(ok);
      });
}

void TfmSensorBuild::RunLampStep(QLabel* lamp, TJob job, TDone done) {
  Run(std::move(job), [this, lamp, done](bool ok) {
    SetLook(lamp, ok ? kPassed : kFailed);
    done(ok);
  });
}

// Uses identity_ when it has been read, or when readIfUnknown is false, even if it was never read.
// Otherwise the worker reads the identity first, and no answer fails the step. Only steps that
// read first also pause 200 ms.
void TfmSensorBuild::RunIdentityStep(QLabel* lamp, TIdentityStep step, bool readIfUnknown, TDone done) {
  const int address = address_;
  auto identity = std::make_shared<std::optional<TSensorType>>();
  if (identityRead_ || !readIfUnknown) *identity = identity_;
  RunLampStep(
      lamp,
      [address, identity, step, readIfUnknown](const TSensorBuildSteps& steps, TWorkerContext& context) {
        if (!*identity) *identity = steps.ReadIdentity(address);
        if (!*identity) return TBuildStepOutcome{false, TextNoAnswer(address)};
        auto outcome = (steps.*step)(address, **identity);
        if (readIfUnknown) WorkerEngineContext(context).Pause(200);
        return outcome;
      },
      std::move(done));
}

void TfmSensorBuild::StepPasswords(TDone done) {
  RunIdentityStep(dPassword_, &TSensorBuildSteps::Passwords, true, std::move(done));
}

void TfmSensorBuild::StepSetpoints(TDone done) {
  RunIdentityStep(dStatus_, &TSensorBuildSteps::Setpoints, true, std::move(done));
}

void TfmSensorBuild::StepTariff(TDone done) {
  const int address = address_;
  RunLampStep(
      dTZ_, [address](const TSensorBuildSteps& steps, TWorkerContext&) { return steps.OneTariff(address); },
      std::move(done));
}

void TfmSensorBuild::StepClock(TDone done) {
  RunIdentityStep(dTime_, &TSensorBuildSteps::Clock, false, std::move(done));
}

void TfmSensorBuild::StepJournals(TDone done) {
  RunIdentityStep(dMagazine_, &TSensorBuildSteps::Journals, false, std::move(done));
}

void TfmSensorBuild::StepConfig(TDone done) {
  RunIdentityStep(dConfig_, &TSensorBuildSteps::DefaultConfig, false, std::move(done));
}

// Only 4710 variants 0x17, 0x18 and 0x05 are accepted. Other forms run the calibrator window,
// found or temporary, and take its result. The rate-bytes form leaves the step open until "Ok" or
// "Esc", with done kept in pendingRates_.
void TfmSensorBuild::StepCalibration(TDone done) {
  if (!IsModel(identity_, {0x17, 0x18, 0x05}, false)) {
    Messages().ShowError(QString::asprintf(servicetexts::kModelNotSupported, identity_.model, identity_.variant));
    return done(false);
  }
  if (RtcCalibrationForm(identity_) != TRtcForm::RateBytes) {
    auto* calibrator = Windows().Find<TfmCalibratorRTC>(QStringLiteral("TfmCalibratorRTC"));
    std::unique_ptr<TfmCalibratorRTC> own;
    if (!calibrator) {
      own = std::make_unique<TfmCalibratorRTC>(this);
      calibrator = own.get();
    }
    return done(calibrator->OpenAutomatic(channel_, address_));
  }
  // The rate bytes: the editors until "Ok" or "Esc".
  SetAllButtons(false);
  ShowRateEditors(true);
  pendingRates_ = std::move(done);
}

void TfmSensorBuild::ShowRateEditors(bool on) {
  for (QWidget* w : std::initializer_list<QWidget*>{firstRate_, secondRate_, rateOk_, rateEsc_}) w->setVisible(on);
  rateOk_->setEnabled(on);
  rateEsc_->setEnabled(on);
}

// The spin values are cast to bytes. A read-back that differs from what was written falls through
// to its own message after the switch.
void TfmSensorBuild::RateOkClick() {
  const int address = address_;
  const auto first = static_cast<uint8_t>(firstRate_->value());
  const auto second = static_cast<uint8_t>(secondRate_->value());
  rateOk_->setEnabled(false);
  rateEsc_->setEnabled(false);
  const int32_t channel = channel_;
  Run(
      [channel, address, first, second](const TSensorBuildSteps&, TWorkerContext&) {
        switch (WriteCalibrationRates(channel, address, first, second)) {
          case TRatesResult::Ok:
            return TBuildStepOutcome{};
          case TRatesResult::WriteFailed:
            return TBuildStepOutcome{false, Utf8(servicetexts::kRatesWriteFailed)};
          case TRatesResult::ReadFailed:
            return TBuildStepOutcome{false, Utf8(servicetexts::kRatesReadFailed)};
          case TRatesResult::Differ:
            break;
        }
        return TBuildStepOutcome{false, Utf8(servicetexts::kRatesDiffer)};
      },
      [this](bool ok) {
        rateOk_->setEnabled(true);
        rateEsc_->setEnabled(true);
        if (!ok) return;  // the editors stay for another try or "Esc"
        ShowRateEditors(false);
        SetAllButtons(true);
        SetStepButtons(false);  // the step ends through its own discipline
        // std::exchange clears pendingRates_ before calling it, so the step's callback runs at
        // most once.
        if (pendingRates_) std::exchange(pendingRates_, {})(true);
      });
}

void TfmSensorBuild::RateEscClick() {
  ShowRateEditors(false);
  SetAllButtons(true);
  SetStepButtons(false);
  if (pendingRates_) std::exchange(pendingRates_, {})(false);
}

// --- the automatic preparation ---------------------------------------------------

void TfmSensorBuild::AutoSwitchClick() {
  // Acts only when the switch becomes checked. ResetView runs before the divisor check, so a zero
  // divisor still clears the view.
  if (!autoSwitch_->isChecked() || busy_) return;
  ResetView();
  if (Divisor() == 0) {
    Messages().ShowError(Utf8(kDivisorZero));
    return;
  }
  busy_ = true;
  autoRunning_ = true;
  SetAllButtons(false);
  StepAddress([this](bool ok) {
    if (!ok) return AutoEnd(false);
    ReadIdentity([this](bool read) {
      if (!read) return AutoEnd(false);
      StepType([this](bool) {
        // StepType's result is ignored. The chain needs only an identity that has been read.
        if (!identityRead_) return AutoEnd(false);
        AutoSteps(0);
      });
    });
  });
}

// Rebuilds the list from identity_ on each call and runs the step at index from. The next step
// follows whatever the result. A 4710 of variant 0x17 gets seven steps: start, passwords,
// setpoints, clock, tariff, journals and config.
void TfmSensorBuild::AutoSteps(int from) {
  const TSensorType& id = identity_;
  std::vector<std::function<void(TDone)>> steps = {
      [this](TDone d) { StepStartCoefficients(d); },
      [this](TDone d) { StepPasswords(d); },
      [this](TDone d) { StepSetpoints(d); },
  };
  if (IsModel(id, {0x17, 0x05, 0x18}, true)) steps.push_back([this](TDone d) { StepClock(d); });
  if (IsModel(id, {0x17, 0x18}, false)) steps.push_back([this](TDone d) { StepTariff(d); });
  if (IsModel(id, {0x17, 0x05, 0x18}, true)) steps.push_back([this](TDone d) { StepJournals(d); });
  steps.push_back([this](TDone d) { StepConfig(d); });
  if (from < static_cast<int>(steps.size())) {
    steps[static_cast<size_t>(from)]([this, from](bool) { AutoSteps(from + 1); });
    return;
  }
  // The speeds the device works at; it and the port end at the starting speed.
  TestDeviceSpeeds(channel_, address_, false, !IsModel(id, {0x18, 0x05}, false));
  if (*stop_) return AutoEnd(false);
  AutoEnd(true);
}

// A ready device that has not been stopped goes straight on into its first pass. Every other
// ending emits Idle.
void TfmSensorBuild::AutoEnd(bool ready) {
  autoRunning_ = false;
  autoSwitch_->setChecked(false);
  Messages().HideActivity();
  busy_ = false;
  SetAllButtons(true);
  if (ready && !*stop_)
    BuildPassOKClick();  // the device is ready for its first pass
  else
    emit Idle();
}

}  // namespace morvell
