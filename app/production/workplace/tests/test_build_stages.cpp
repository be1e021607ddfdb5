// The pass stages as one table, the range buttons, the range currents, the
// prompts, the current tolerance and the pass messages.
#include <gtest/gtest.h>

#include <string>

#include "production/workplace/buildstages.h"
#include "production/workplace/buildtexts.h"

namespace morvell {
namespace {

using E = TBuildEvent;
// The empty optional that the table below puts into step fields.
constexpr std::optional<int> kKeep = std::nullopt;

struct TStageCase {
  int stage;
  E event;
  bool phaseTuning;
  TStageStep next;
};

// Each row gives a stage, an event and the phase-tuning flag, and the whole TStageStep expected
// back, compared with operator==.
TEST(BuildStages, EveryEventLeadsWhereTheWorkplaceSays) {
  const TStageCase cases[] = {
      {0, E::CoefficientsRead, false, {1, 1, 0, 1}},
      {0, E::CoefficientsRead, true, {4, 4, 4, 1}},
      {1, E::PassOk, false, {2, 2, 2, 2}},
      {1, E::PassFailed, false, {1, 1, 1, kKeep}},
      {2, E::PassOk, false, {0, 0, kKeep, kKeep}},
      {2, E::PassFailed, true, {0, 0, kKeep, kKeep}},
      {4, E::PassOk, true, {1, 1, 1, 1}},
      {4, E::PassFailed, true, {4, 4, 4, kKeep}},
      {1, E::StartTestFailed, false, {0, 0, 0, kKeep}},
      {2, E::StartTestFailed, false, {0, 0, 0, kKeep}},
      {4, E::StartTestFailed, true, {0, 0, 0, kKeep}},
      {0, E::ChooseRange1, false, {1, 1, kKeep, 1}},
      {4, E::ChooseRange2, true, {2, 2, kKeep, 2}},
      {1, E::ChoosePhase, true, {4, 4, kKeep, 1}},
  };
  // The message names the failing row, because one test covers the whole table.
  for (const auto& c : cases)
    EXPECT_EQ(NextStage(c.stage, c.event, c.phaseTuning), c.next)
        << "stage " << c.stage << " event " << static_cast<int>(c.event) << " phase " << c.phaseTuning;
}

// Rows list stages 0 to 4; only stages 0 and 4 show the third button, and only with phase tuning
// on, while stage 3 shows none.
TEST(BuildStages, RangeButtonsByStageAndNeverThePhaseButtonWithoutPhaseTuning) {
  struct {
    int stage;
    TRangeButtons tuning, plain;
  } const rows[] = {
      {0, {true, true, true}, {true, true, false}},   {1, {true, true, false}, {true, true, false}},
      {2, {false, true, false}, {false, true, false}}, {3, {false, false, false}, {false, false, false}},
      {4, {true, true, true}, {true, true, false}},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(RangeButtons(r.stage, true), r.tuning) << r.stage;
    EXPECT_EQ(RangeButtons(r.stage, false), r.plain) << r.stage;
  }
}

// With a nominal current of 5 A, range 1 asks for the full 5 A and range 2 divides by 5 to ask for
// 1 A; a divisor of 0 falls back to the full current.
TEST(BuildStages, RangeTwoOfAFiveAmpereDeviceWithDivisorFiveAsksForOneAmpere) {
  EXPECT_DOUBLE_EQ(RangeCurrent(5, 1, 5), 5);
  EXPECT_DOUBLE_EQ(RangeCurrent(5, 2, 5), 1);
  EXPECT_DOUBLE_EQ(RangeCurrent(5, 2, 0), 5);  // never a division by zero
  char text[64];
  // The asked current is run through the displayed format to fix both its text and its one
  // decimal.
  std::snprintf(text, sizeof text, buildtexts::kSetCurrent, RangeCurrent(5, 2, 5));
  EXPECT_EQ(std::string(text), "Установите ток 1.0 A");
}

TEST(BuildStages, PromptsAndTheirButton) {
  EXPECT_STREQ(PromptTexts(0).question, buildtexts::kAsk0);
  EXPECT_STREQ(PromptTexts(0).caption, buildtexts::kButton0);
  EXPECT_STREQ(PromptTexts(2).question, buildtexts::kAsk1);
  EXPECT_STREQ(PromptTexts(4).question, buildtexts::kAsk4);
  EXPECT_STREQ(PromptTexts(4).caption, buildtexts::kButton1);
}

// A difference of 0.15 A passes in both directions and 0.16 A fails, and the 1 A case shows the
// limit does not scale with the nominal current.
TEST(BuildStages, ToleranceIsCountedInWholeMilliamperes) {
  EXPECT_FALSE(CurrentOutOfTolerance(5.0, 5.15));
  EXPECT_FALSE(CurrentOutOfTolerance(5.0, 4.85));
  EXPECT_FALSE(CurrentOutOfTolerance(1.0, 1.15));
  EXPECT_TRUE(CurrentOutOfTolerance(5.0, 5.16));
  EXPECT_TRUE(CurrentOutOfTolerance(5.0, 4.84));
}

TEST(BuildStages, PassMessagesIncludingTheOutOfRangeCode) {
  // For code 1 the flag picks between two texts, while for code 5 the flag alone decides between a
  // text and the unknown message.
  EXPECT_STREQ(PassMessage(1, true), buildtexts::kZeroTest1);
  EXPECT_STREQ(PassMessage(1, false), buildtexts::kZeroTest);
  EXPECT_STREQ(PassMessage(5, true), buildtexts::kFrequencyZero);
  EXPECT_STREQ(PassMessage(5, false), buildtexts::kUnknown);
  // Code 6 has its own text, and a code with no text, such as 99, gets the unknown message.
  EXPECT_STREQ(PassMessage(6, false), buildtexts::kOutOfRange);
  EXPECT_STREQ(PassMessage(99, false), buildtexts::kUnknown);
}

}  // namespace
}  // namespace morvell
