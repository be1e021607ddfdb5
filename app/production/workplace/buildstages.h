// The adjustment workplace's pass stages: what the next press of the pass
// button runs, which range buttons are on, what the operator is asked and
// which current the stand must give. Plain rules, no device.
#pragma once

#include <optional>

namespace morvell {

// The pending stage: 0 read the block and choose, 1 range 1, 2 range 2, 4 phase pass.
enum TBuildStage { kStageRead = 0, kStageRange1 = 1, kStageRange2 = 2, kStageNone = 3, kStagePhase = 4 };

// The question shown: 0 ready, 1 and 2 the range current set, 4 the phase test ready.
enum TBuildPrompt { kPromptReady = 0, kPromptRange1 = 1, kPromptRange2 = 2, kPromptPhase = 4 };

enum class TBuildEvent {
  CoefficientsRead,  // stage 0: the block was read and is not all zero
  StartTestFailed,   // stages 1, 2, 4: the start test did not pass
  PassOk,            // the pass computed and its block was written
  PassFailed,        // the pass or its write failed
  ChooseRange1,      // "Диапазон 1"
  ChooseRange2,      // "Диапазон 2" (the caller refuses a zero divisor first)
  ChoosePhase,       // "Фазовая"
};

struct TRangeButtons {
  bool range1 = false;
  bool range2 = false;
  bool phase = false;
  bool operator==(const TRangeButtons&) const = default;
};

// Where an event leads: the new stage, the prompt, the range buttons' stage
// (none: left as they are) and the range whose current is asked (none: the
// current is left as it is).
struct TStageStep {
  int stage = kStageRead;
  int prompt = kPromptReady;
  std::optional<int> buttons;
  std::optional<int> range;
  bool operator==(const TStageStep&) const = default;
};

TStageStep NextStage(int stage, TBuildEvent event, bool phaseTuning);

// The range buttons of a stage; the phase button only for a phase-tuning device.
TRangeButtons RangeButtons(int buttonsStage, bool phaseTuning);

// The current of a range: the nominal current, or for range 2 the nominal
// current divided by the divisor (0 taken as 1).
double RangeCurrent(double nominalCurrent, int range, int divisor);

// The prompt's question, the pass button's hint and its caption (UTF-8).
struct TPromptTexts {
  const char* question;
  const char* hint;
  const char* caption;
};
TPromptTexts PromptTexts(int prompt);

// The measured current is farther than 0.15 A from the set current, both
// taken in whole milliamperes (0.15 A away is still within).
bool CurrentOutOfTolerance(double setA, double measuredA);

// The message of a pass's result code (range 1 has its own spelling of two).
const char* PassMessage(int code, bool range1);

}  // namespace morvell
