// The RK3742 panel's engines against the module line: the reading pass by
// firmware, the counter reset, the fixation, the contact-noise block and the
// counter test.
#include "modules/tests/moduleline.h"

#include "core/messages.h"
#include "core/utf8text.h"
#include "modules/moduletexts.h"
#include "modules/rk3742/countertestengine.h"
#include "modules/rk3742/rk3742engine.h"
#include "modules/rk3742/rk3742paneltexts.h"

#include <algorithm>

namespace morvell::moduletest {
namespace {

using ModuleEngines = ModuleLine;

// The three seeded addresses stand for old, mid and new firmware: old is not asked for noise
// times, mid answers 16 bytes and new 17; size 0 means no noise times and no command 102.
TEST_F(ModuleEngines, Rk3742PassReadsNoiseTimesByFirmware) {
  struct Case {
    int address;
    bool noiseTimes;
    bool newFirmware;
    size_t size;  // 0: not read
  } cases[] = {{kRk3742Old, false, false, 0}, {kRk3742Mid, true, false, 16}, {kRk3742New, true, true, 17}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    TRk3742Engine engine(handle_, c.address);
    const TRk3742Firmware fw = engine.CheckFirmware();
    EXPECT_TRUE(fw.answered);
    EXPECT_EQ(fw.newFirmware, c.newFirmware);
    // FirmwareOutcome is ok only for new firmware; the other two still answer, they are just
    // reported as lacking it.
    EXPECT_EQ(TRk3742Engine::FirmwareOutcome(fw).ok, c.newFirmware);
    // Clears the log so the command count below covers this pass only.
    sim().clearRequests();
    const TRk3742Pass pass = engine.ReadPass(c.noiseTimes, fw.newFirmware);
    EXPECT_TRUE(pass.ok);
    ASSERT_TRUE(pass.data.has_value());
    EXPECT_EQ(pass.noiseTimes.has_value(), c.size != 0);
    if (pass.noiseTimes) {
      EXPECT_EQ(pass.noiseTimes->size(), c.size);
      EXPECT_EQ((*pass.noiseTimes)[0] | ((*pass.noiseTimes)[1] << 8), 200);  // the seed's 20 × 10
    }
    // Only the 17-byte answer has an extra last byte; it must be 0x81 from the seed.
    if (c.size == 17) EXPECT_EQ(pass.noiseTimes->back(), 0x81);
    const auto codes = Commands(c.address);
    // Command 102 goes out exactly once when noise times are read, and never otherwise.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 102), c.size ? 1 : 0);
  }
  // A default firmware answer, one that was never answered, must yield the firmware-required text.
  EXPECT_EQ(TRk3742Engine::FirmwareOutcome({}).messages.front().text, Utf8(moduletexts::k3742FirmwareRequired));
}

TEST_F(ModuleEngines, Rk3742FailedPassKeepsNoEarlierAnswer) {
  TRk3742Engine engine(handle_, kRk3742Old);
  // Silencing command 96 once must fail the pass with no data: nothing from an earlier read is
  // handed back.
  sim().injectFault(kRk3742Old, "silence once cmd=96");
  const TRk3742Pass pass = engine.ReadPass(false, false);
  EXPECT_FALSE(pass.ok);
  EXPECT_FALSE(pass.data.has_value());

  // The noise times fail: the pass fails, the inputs it read are still handed over.
  TRk3742Engine mid(handle_, kRk3742Mid);
  sim().injectFault(kRk3742Mid, "silence once cmd=102");
  // A mid module asked for noise times, with command 102 silenced once.
  const TRk3742Pass noNoise = mid.ReadPass(true, false);
  EXPECT_FALSE(noNoise.ok);
  EXPECT_TRUE(noNoise.data.has_value());
  EXPECT_FALSE(noNoise.noiseTimes.has_value());
}

TEST_F(ModuleEngines, Rk3742CounterResetReportsACounterThatStays) {
  TRk3742Engine engine(handle_, kRk3742Old);
  sim().injectFault(kRk3742Old, "ignore-writes once cmd=97");  // counter 2 keeps its 5
  // The first reset finds counter 2 still at 5 and reports it; the second, with the fault spent,
  // must report nothing.
  EXPECT_EQ(Texts(engine.ClearCounters()), QStringList{Utf8(moduletexts::k3742CountersNotZero)});
  EXPECT_EQ(engine.ClearCounters().messages.size(), 0u);
  // Silencing command 96 turns the reset into the address's no-answer text.
  sim().injectFault(kRk3742Old, "silence once cmd=96");
  EXPECT_EQ(Texts(engine.ClearCounters()), QStringList{TextNoAnswer(kRk3742Old)});
}

TEST_F(ModuleEngines, Rk3742FixationSendsCommand22WithByte4) {
  TRk3742Engine engine(handle_, kRk3742New);
  EXPECT_TRUE(engine.Fix().ok);
  // Waits until the module has logged a request before the log is read.
  ASSERT_TRUE(sim().waitForRequests(1));
  const auto requests = Requests(kRk3742New);
  ASSERT_FALSE(requests.empty());
  // Command 22 with parameter byte 4 at 1 and byte 0 at 0, the same bytes the windows test sends
  // itself as IO_RKCMD_3742_FIX.
  EXPECT_EQ(requests.back().command, 22);
  EXPECT_EQ(requests.back().params[4], 1);
  EXPECT_EQ(requests.back().params[0], 0);
}

TEST_F(ModuleEngines, Rk3742NoiseWriteReadsBackAndTakesTheModulesValues) {
  TRk3742Engine engine(handle_, kRk3742Mid);
  // RecordedSteps keeps the pauses and the activity texts the engine reports through steps().
  RecordedSteps recorded;
  TNoiseBlock block{};
  ASSERT_TRUE(engine.ReadNoise(block, recorded.steps()).ok);
  // 20 is the seed's first noise value, the same 20 that gives the 200 of the pass test.
  EXPECT_EQ(block[0], 20);

  TNoiseBlock wanted{1, 2, 3, 4, 5, 6, 7, 8, 1};
  TNoiseBlock edited = wanted;
  // A good write leaves edited equal to what was asked, since the module kept every value.
  EXPECT_TRUE(engine.WriteNoise(edited, recorded.steps()).ok);
  EXPECT_EQ(edited, wanted);

  sim().injectFault(kRk3742Mid, "alter-write field=noise at=2 bytes=63");  // input 3 keeps 99
  edited = TNoiseBlock{9, 9, 9, 9, 9, 9, 9, 9, 0};
  // Cleared so pauses and activity cover only the failing write.
  recorded = {};
  const TEngineOutcome outcome = engine.WriteNoise(edited, recorded.steps());
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(Texts(outcome), QStringList{TextWriteCheckFailed(Utf8(moduletexts::k3742CfgCheckText))});
  // After the failed check the block holds the module's values: 99 where the write was altered,
  // the written 9 elsewhere.
  EXPECT_EQ(edited[2], 99);
  EXPECT_EQ(edited[1], 9);
  // The engine's fixed order: pauses 300, 200, 200, 300 and the activities writing, then
  // comparing.
  EXPECT_EQ(recorded.pauses, (std::vector<int>{300, 200, 200, 300}));
  EXPECT_EQ(recorded.activity, (QStringList{Utf8(moduletexts::kWritingConfiguration), Utf8(moduletexts::kComparing)}));
  sim().clearFaults(kRk3742Mid);

  // The reading method is on or off: a module that keeps another non-zero
  // code for "analysis" has taken the write; one that stays direct has not.
  sim().injectFault(kRk3742Mid, "alter-write field=noise at=8 bytes=02");
  edited = wanted;
  EXPECT_TRUE(engine.WriteNoise(edited, recorded.steps()).ok);
  sim().clearFaults(kRk3742Mid);
  // Keeping 00 at index 8 fails the write and puts the module's 0 into the block.
  sim().injectFault(kRk3742Mid, "alter-write field=noise at=8 bytes=00");
  edited = wanted;
  EXPECT_FALSE(engine.WriteNoise(edited, recorded.steps()).ok);
  EXPECT_EQ(edited[8], 0);
}

TEST_F(ModuleEngines, CounterTestStartStateAndCounters) {
  TCounterTestEngine engine(handle_, kRk3742New);
  // The remaining time read next must lie above 100 and at most the 120 passed here.
  EXPECT_TRUE(engine.Start(120, 1).ok);
  TCounterTestState state;
  EXPECT_TRUE(engine.ReadState(state).ok);
  EXPECT_EQ(state.bits, "00000011,00000000");  // running, reactive
  EXPECT_GT(state.left, 100);
  EXPECT_LE(state.left, 120);
  TCounterTestCounters counters;
  EXPECT_TRUE(engine.ReadCounters(counters).ok);
  EXPECT_EQ(counters.sensor[0], 1u);
  EXPECT_EQ(counters.reference[0], 6u);
  EXPECT_EQ(counters.reference[4], 4000000000u);

  // A silenced state read must report kTestStateFailed.
  sim().injectFault(kRk3742New, "silence once cmd=17");
  EXPECT_EQ(Texts(engine.ReadState(state)), QStringList{Utf8(moduletexts::kTestStateFailed)});
  EXPECT_EQ(state.bits, "00000000,00000000");  // the zeroed buffer, never the earlier answer
  sim().injectFault(kRk3742New, "silence once cmd=18");
  // A silenced counter read must report kTestCountersFailed.
  EXPECT_EQ(Texts(engine.ReadCounters(counters)), QStringList{Utf8(moduletexts::kTestCountersFailed)});
}

}  // namespace
}  // namespace morvell::moduletest
