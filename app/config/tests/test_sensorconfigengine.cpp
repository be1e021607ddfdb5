// The configuration engine against the simulated transducers of every model
// group: selector and blocks by group, read-modify-write, clamping, the
// read-back comparison and a write that stops at its first failed step.
#include <gtest/gtest.h>

#include "config/sensorconfigengine.h"
#include "configline.h"
#include "config/sensorconfigtexts.h"
#include "core/messages.h"
#include "core/utf8text.h"

using namespace morvell;
using namespace morvell::configtest;

namespace {

// Records every pause the engine asks for, in order, and answers true to each one, so a test can
// compare the exact pause lengths with a table.
struct Pauses {
  std::vector<int> taken;
  TEngineContext steps() {
    TEngineContext s;
    s.sleep = [this](int ms) {
      taken.push_back(ms);
      return true;
    };
    return s;
  }
};

// One row per model group: the simulated transducer's address, the group the engine should pick
// from its identity, the selector expected as the first parameter of every configuration write,
// whether the power-slice commands should appear, and the pauses a write should take.
struct GroupCase {
  int address;
  TConfigGroup group;
  int selector;
  bool slices;
  std::vector<int> writePauses;
};

class ConfigGroups : public ConfigLine, public ::testing::WithParamInterface<GroupCase> {};

}  // namespace

// Each row is read, edited and written on the same engine, so the write starts from the blocks the
// read left behind.
TEST_P(ConfigGroups, SelectorSliceBlockAndPausesFollowTheModelGroup) {
  const GroupCase& c = GetParam();
  TSensorConfigEngine engine;
  engine.SetDevice(handle_, c.address, Identity(c.address));
  EXPECT_EQ(engine.Group(), c.group);
  sim().clearRequests();
  Pauses read;
  ASSERT_TRUE(engine.Read(read.steps()).ok);
  // A read takes a single 200 ms pause in every group, whether or not it also reads the slices.
  EXPECT_EQ(read.taken, std::vector<int>{200});
  EXPECT_EQ(Has(Commands(c.address), IO_CMD_READ_POWER_SLICES), c.slices);

  TSensorConfigValues values = engine.Values();
  values.fixPeriod = 15;
  values.powerPeriod = 30;
  values.contactNoise = 9;
  // A negative power kind makes Write refuse before sending anything (see
  // NoPowerKindWritesNothing), so one is picked to let the write go through.
  if (values.powerKindIndex < 0) values.powerKindIndex = 1;
  sim().clearRequests();
  Pauses write;
  const TEngineOutcome outcome = engine.Write(values, write.steps());
  EXPECT_TRUE(outcome.ok);
  EXPECT_TRUE(outcome.messages.empty());
  // The slice groups take 300 and 200 ms around the slice write before the final 500 ms; the
  // others take only the 500 ms.
  EXPECT_EQ(write.taken, c.writePauses);
  const auto codes = Commands(c.address);
  EXPECT_EQ(Has(codes, IO_CMD_SET_POWER_SLICES), c.slices);
  EXPECT_EQ(Has(codes, IO_CMD_READ_POWER_SLICES), c.slices);
  // The selector travels as parameter 0 of each configuration write, e.g. 0x10 for Variant06 and
  // 0x17 for both Variant05 and model 517.
  for (const auto& r : sim().requests())
    if (r.command == IO_CMD_WRITE_CONFIG) EXPECT_EQ(r.params[0], c.selector);
  sim().withTransducer(c.address, [&](auto& t) {
    // Byte 3 holds fixPeriod except in Variant06, and byte 7 holds contactNoise except in Other; a
    // field a group does not show goes back with the byte the engine last read.
    const bool shown = c.group != TConfigGroup::Variant06;
    EXPECT_EQ(t.config()[3], shown ? 15 : engine.ConfigBlock()[3]);
    EXPECT_EQ(t.config()[7], c.group == TConfigGroup::Other ? engine.ConfigBlock()[7] : 9);
  });
}

// Variant17 falls in Other yet shares Variant18's selector, slices and pauses; only the shown
// fields differ.
INSTANTIATE_TEST_SUITE_P(
    Table, ConfigGroups,
    ::testing::Values(GroupCase{kVariant06, TConfigGroup::Variant06, 0x10, false, {500}},
                      GroupCase{kVariant18, TConfigGroup::Variant18, 0x07, true, {300, 200, 500}},
                      GroupCase{kVariant05, TConfigGroup::Variant05Or517, 0x17, false, {500}},
                      GroupCase{kModel517, TConfigGroup::Variant05Or517, 0x17, false, {500}},
                      GroupCase{kVariant17, TConfigGroup::Other, 0x07, true, {300, 200, 500}}));

using SensorConfig = ConfigLine;

TEST_F(SensorConfig, BytesAndBitsNotShownGoBackAsRead) {
  TSensorConfigEngine engine;
  engine.SetDevice(handle_, kVariant17, Identity(kVariant17));
  ASSERT_TRUE(engine.Read({}).ok);
  TSensorConfigValues values = engine.Values();
  EXPECT_EQ(values.eventMask1, 0x00);  // bit 7 is not an event
  values.eventMask1 = 0xFF;            // bit 7 of the value is not taken
  values.eventMask2 = 0x41;
  values.telesignalMask = 0xFF;  // not this group's
  values.contactNoise = 1;       // not this group's
  ASSERT_TRUE(engine.Write(values, {}).ok);
  sim().withTransducer(kVariant17, [](auto& t) {
    EXPECT_EQ(t.config()[1], 0xFF);
    EXPECT_EQ(t.config()[2], 0x41);
    // Bytes 5 to 8 keep the device's values: byte 7 stays 0x33 although contactNoise was set to 1,
    // because Other does not take that field.
    EXPECT_EQ(t.config()[5], 0x5A);
    EXPECT_EQ(t.config()[6], 0x00);
    EXPECT_EQ(t.config()[7], 0x33);
    EXPECT_EQ(t.config()[8], 0xC3);
  });

  TSensorConfigEngine bounce;
  bounce.SetDevice(handle_, kVariant06, Identity(kVariant06));
  ASSERT_TRUE(bounce.Read({}).ok);
  TSensorConfigValues v06 = bounce.Values();
  v06.fixPeriod = 1;  // not shown for this group
  v06.contactNoise = 200;
  ASSERT_TRUE(bounce.Write(v06, {}).ok);
  sim().withTransducer(kVariant06, [](auto& t) {
    // Byte i of the seed is 0x11 × i, so byte 7 alone carries the edit (200); byte 0 is the
    // selector and is not compared.
    const std::array<uint8_t, 9> expected{0x10, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 200, 0x88};
    for (int i = 1; i < 9; ++i) EXPECT_EQ(t.config()[i], expected[i]) << "byte " << i;
  });
}

TEST_F(SensorConfig, NumberFieldsTakeTheNearerLimit) {
  struct Case {
    double typed;
    uint8_t stored;
  };
  // Numbers are cut to whole values and held in 0..255: 300 gives 255, −5 gives 0, 2.9 gives 2,
  // and the limits 255 and 0 pass unchanged.
  for (const Case c : {Case{300, 255}, Case{-5, 0}, Case{2.9, 2}, Case{255, 255}, Case{0, 0}}) {
    TSensorConfigEngine engine;
    engine.SetDevice(handle_, kVariant18, Identity(kVariant18));
    ASSERT_TRUE(engine.Read({}).ok);
    TSensorConfigValues v = engine.Values();
    v.fixPeriod = v.powerPeriod = v.contactNoise = v.sliceInterval = c.typed;
    // Power kind index 2 is stored as 3 in slice byte 0; slice byte 1 holds sliceInterval and byte
    // 2 stays 0.
    v.powerKindIndex = 2;
    ASSERT_TRUE(engine.Write(v, {}).ok) << c.typed;
    sim().withTransducer(kVariant18, [&](auto& t) {
      EXPECT_EQ(t.config()[3], c.stored) << c.typed;
      EXPECT_EQ(t.config()[4], c.stored) << c.typed;
      EXPECT_EQ(t.config()[7], c.stored) << c.typed;
      EXPECT_EQ(t.powerSlices()[0], 3);
      EXPECT_EQ(t.powerSlices()[1], c.stored) << c.typed;
      EXPECT_EQ(t.powerSlices()[2], 0);
    });
  }
}

TEST_F(SensorConfig, AWriteTheDeviceIgnoresIsAMismatch) {
  TSensorConfigEngine engine;
  engine.SetDevice(handle_, kVariant05, Identity(kVariant05));
  ASSERT_TRUE(engine.Read({}).ok);
  TSensorConfigValues v = engine.Values();
  v.setpointMask = 0x8001;
  // The device drops every command-43 write, so only the read-back comparison can notice that the
  // edit did not land.
  sim().injectFault(kVariant05, "ignore-writes always cmd=43");
  const TEngineOutcome outcome = engine.Write(v, {});
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.Texts(), std::vector<QString>{QString::fromUtf8("Конфигурация: Запись и чтение не адекватны")});
  EXPECT_EQ(engine.ConfigBlock()[1], 0);  // the blocks hold what was read back
}

// The fault rewrites byte 0 on the device after the write, yet the write still succeeds because
// the comparison skips byte 0.
TEST_F(SensorConfig, ByteZeroIsLeftOutOfTheComparison) {
  TSensorConfigEngine engine;
  engine.SetDevice(handle_, kVariant18, Identity(kVariant18));
  ASSERT_TRUE(engine.Read({}).ok);
  sim().injectFault(kVariant18, "alter-write field=config at=0 bytes=5A");
  EXPECT_TRUE(engine.Write(engine.Values(), {}).ok);
}

// The power kind is checked before the line is used: the write sends no request and the engine's
// blocks stay as they were.
TEST_F(SensorConfig, NoPowerKindWritesNothing) {
  TSensorConfigEngine engine;
  engine.SetDevice(handle_, kVariant17, Identity(kVariant17));
  ASSERT_TRUE(engine.Read({}).ok);
  const auto before = engine.ConfigBlock();
  TSensorConfigValues v = engine.Values();
  v.powerKindIndex = -1;
  v.fixPeriod = 99;
  sim().clearRequests();
  const TEngineOutcome outcome = engine.Write(v, {});
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.Texts(), std::vector<QString>{Utf8(sensorconfigtexts::kNoPowerKind)});
  EXPECT_TRUE(sim().requests().empty());
  EXPECT_EQ(engine.ConfigBlock(), before);
}

TEST_F(SensorConfig, AWriteStopsAtItsFirstFailedStep) {
  TSensorConfigEngine engine;
  engine.SetDevice(handle_, kVariant18, Identity(kVariant18));
  ASSERT_TRUE(engine.Read({}).ok);
  // Writes are not answered; the first step that can fail on the line is
  // the read-back of the configuration block.
  sim().injectFault(kVariant18, "silence always cmd=44");
  sim().clearRequests();
  const TEngineOutcome outcome = engine.Write(engine.Values(), {});
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.Texts(), std::vector<QString>{TextNoAnswer(kVariant18)});
  // The failed configuration read-back ends the write, so the slice read that would follow it is
  // never sent.
  EXPECT_FALSE(Has(Commands(kVariant18), IO_CMD_READ_POWER_SLICES));
  EXPECT_EQ(engine.ConfigBlock()[3], 0x03);  // kept from the last call that succeeded
}

// With the slice read (command 33) silent, the read reports its own text and the slice block keeps
// its zero start.
TEST_F(SensorConfig, AFailedSliceReadLeavesTheBlocksAndSaysSo) {
  TSensorConfigEngine engine;
  engine.SetDevice(handle_, kVariant18, Identity(kVariant18));
  sim().injectFault(kVariant18, "silence always cmd=33");
  const TEngineOutcome outcome = engine.Read({});
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.Texts(), std::vector<QString>{QString::fromUtf8("Конфигурация временных срезов не прочитана")});
  EXPECT_EQ(engine.SliceBlock(), (TSensorConfigEngine::TSliceBlock{0, 0, 0}));
}

// Without a known identity, Open asks the device first: address 9 has no transducer and yields the
// no-answer text, while kVariant18 gives its group and the configuration block read.
TEST_F(SensorConfig, OpenAsksTheIdentityWhenNotKnown) {
  TSensorConfigEngine engine;
  EXPECT_EQ(engine.Open(handle_, 9, std::nullopt, {}).Texts(), std::vector<QString>{TextNoAnswer(9)});
  ASSERT_TRUE(engine.Open(handle_, kVariant18, std::nullopt, {}).ok);
  EXPECT_EQ(engine.Group(), TConfigGroup::Variant18);
  EXPECT_EQ(engine.ConfigBlock()[1], 0x01);
}
