/*
 * Pure rules for the adjustment workplace's passes, with no device and no stored state. NextStage
 * maps the pending stage and an event to a TStageStep. The caller passes that step's buttons stage
 * to RangeButtons and its range to RangeCurrent, and its prompt to PromptTexts, then feeds the new
 * stage into the next NextStage call. PassMessage turns a pass's numeric result code into a text
 * from buildtexts.
 */
#include "buildstages.h"

#include <cmath>
#include <cstdlib>

#include "buildtexts.h"

namespace morvell {

TStageStep NextStage(int stage, TBuildEvent event, bool phaseTuning) {
  switch (event) {
    case TBuildEvent::CoefficientsRead:
      // After the block is read, a phase-tuning device starts with the phase pass; any other
      // device starts with range 1, with the buttons set for the read stage.
      if (phaseTuning) return {kStagePhase, kPromptPhase, kStagePhase, 1};
      return {kStageRange1, kPromptRange1, kStageRead, 1};
    case TBuildEvent::StartTestFailed:
      return {kStageRead, kPromptReady, kStageRead, std::nullopt};
    case TBuildEvent::PassOk:
      // Successful passes chain phase, then range 1, then range 2, then back to read. Range 2 and
      // other stages return to read and leave the buttons alone.
      if (stage == kStageRange1) return {kStageRange2, kPromptRange2, kStageRange2, 2};
      if (stage == kStagePhase) return {kStageRange1, kPromptRange1, kStageRange1, 1};
      return {kStageRead, kPromptReady, std::nullopt, std::nullopt};
    case TBuildEvent::PassFailed:
      // A failed range-1 or phase pass repeats that same stage. A failure in any other stage, such
      // as range 2, falls back to read.
      if (stage == kStageRange1) return {kStageRange1, kPromptRange1, kStageRange1, std::nullopt};
      if (stage == kStagePhase) return {kStagePhase, kPromptPhase, kStagePhase, std::nullopt};
      return {kStageRead, kPromptReady, std::nullopt, std::nullopt};
    case TBuildEvent::ChooseRange1:
      return {kStageRange1, kPromptRange1, std::nullopt, 1};
    case TBuildEvent::ChooseRange2:
      return {kStageRange2, kPromptRange2, std::nullopt, 2};
    case TBuildEvent::ChoosePhase:
      return {kStagePhase, kPromptPhase, std::nullopt, 1};
  }
  // Every enumerator returns inside the switch; this return only covers an event value outside the
  // enum, and it keeps the stage.
  return {stage, kPromptReady, std::nullopt, std::nullopt};
}

TRangeButtons RangeButtons(int buttonsStage, bool phaseTuning) {
  TRangeButtons b;
  switch (buttonsStage) {
    case kStageRead:
    case kStagePhase:
      b = {true, true, true};
      break;
    case kStageRange1:
      b = {true, true, false};
      break;
    case kStageRange2:
      b = {false, true, false};
      break;
    default:
      break;
  }
  // The phase button is on only for a phase-tuning device. A stage outside the four cases, such as
  // kStageNone, leaves all three buttons off.
  b.phase = b.phase && phaseTuning;
  return b;
}

double RangeCurrent(double nominalCurrent, int range, int divisor) {
  if (range != 2) return nominalCurrent;
  // For example, 5 A with range 2 and divisor 4 gives 1.25 A, and divisor 0 gives 5 A. Range 1
  // always gets the nominal current.
  return nominalCurrent / (divisor == 0 ? 1 : divisor);
}

TPromptTexts PromptTexts(int prompt) {
  using namespace buildtexts;
  switch (prompt) {
    case kPromptRange1:
    case kPromptRange2:
      return {kAsk1, kHint1, kButton1};
    case kPromptPhase:
      return {kAsk4, kHint1, kButton1};
    default:
      return {kAsk0, kHint0, kButton0};
  }
}

bool CurrentOutOfTolerance(double setA, double measuredA) {
  if (!std::isfinite(measuredA)) return true;
  // Both currents are rounded to mA. With a set current of 5.0 A, 5.15 A differs by 150 and is
  // within tolerance, while 5.151 A differs by 151 and is out. A NaN or infinite reading is always
  // out.
  return std::llabs(std::llround(measuredA * 1000) - std::llround(setA * 1000)) > 150;
}

const char* PassMessage(int code, bool range1) {
  using namespace buildtexts;
  switch (code) {
    case 1:
      return range1 ? kZeroTest1 : kZeroTest;
    case 2:
      return range1 ? kVoltageTest1 : kVoltageTest;
    case 3:
      return kNoDevice;
    case 4:
      return kNoReference;
    case 5:
      // Code 5 has a specific text only for range 1; otherwise it falls back to the unknown-error
      // text.
      return range1 ? kFrequencyZero : kUnknown;
    case 6:
      return kOutOfRange;
    default:
      return kUnknown;
  }
}

}  // namespace morvell
