// Module production against the simulated line: one fresh module of each
// type given its address, type and default configuration; a module that is
// only typed; a silent broadcast; an altered contact-noise block; the search
// on a line at another speed; the RK3742 clock correction.
#include "buildrktexts.h"
#include "core/fixedpause.h"
#include "core/messages.h"
#include "core/utf8text.h"
#include "devicelinetest.h"
#include "librarypauses.h"
#include "modules/production/buildrkengine.h"

#include <span>

namespace morvell::buildrktest {
namespace {

namespace texts = buildrk::texts;
// The address every produced module is given; the checks below look the module up there, so they
// only pass if production moved it from where it was seeded.
constexpr int kNewAddress = 0x20;

// Collects an outcome's message texts in order, used both to print a failure's messages joined
// with '|' and to compare against the expected list.
QStringList Texts(const TEngineOutcome& outcome) {
  QStringList list;
  for (const auto& m : outcome.messages) list << m.text;
  return list;
}

// One case per module type: the seed section name, the type code handed to CheckType and Produce,
// extra seed lines, the field that must hold defaults after production, and an optional second
// field left null when there is none.
struct ProductionCase {
  const char* kind;
  int type;
  const char* seed;  // the module's own blocks before production
  const char* field;
  std::vector<uint8_t> defaults;
  const char* secondField;
  std::vector<uint8_t> secondDefaults;
};

class BuildRkProduction : public morvell::testing::DeviceLineTest, public ::testing::WithParamInterface<ProductionCase> {
 protected:
  // Every module starts with hardware 1 and serial 7, so the later checks for hardware 3 and
  // serial 0x012345 show that production wrote both.
  std::string seed() const override {
    return std::string("[") + GetParam().kind + "]\nhardware = 1\nserial = 7\n" + GetParam().seed;
  }
  // Copies the named simulator field out of the callback so the bytes outlive it.
  std::vector<uint8_t> Field(int address, const char* name) {
    std::vector<uint8_t> bytes;
    sim().withModule(address, [&](morvell::sim::modules::Module& m) {
      const auto f = m.field(name);
      bytes.assign(f.begin(), f.end());
    });
    return bytes;
  }
  TRecordedPauses pauses_;
  morvell::testing::TLibraryPauses libraryPauses_;
  TEngineContext steps_;
};

// Checks the type, produces the module with hardware 3 and serial 0x012345 at the new address, and
// expects all three lamps to show look 5, the look the altered-block test keeps only for its two
// steps that passed.
TEST_P(BuildRkProduction, NewAddressTypeAndDefaultBlock) {
  const ProductionCase& c = GetParam();
  const TBuildRkEngine engine(handle_);
  std::optional<TBuildRkFound> found;
  ASSERT_TRUE(engine.CheckType(c.type, found, steps_).ok);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->present, 1);
  TBuildRkLamps lamps;
  const TEngineOutcome outcome =
      engine.Produce(c.type, kNewAddress, 3, 0x012345, found->identity.softwareVersion, lamps, steps_);
  EXPECT_TRUE(outcome.ok) << Texts(outcome).join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(lamps.address, 5);
  EXPECT_EQ(lamps.type, 5);
  EXPECT_EQ(lamps.config, 5);
  sim().withModule(kNewAddress, [](morvell::sim::modules::Module& m) {
    EXPECT_EQ(m.serial(), 0x012345u);
    EXPECT_EQ(m.hardwareVersion(), 3);
  });
  // Each expected default differs from the seeded bytes, e.g. rk3741 config seeded 01 05 01 … must
  // read 00 01 00 …, so a skipped write is caught.
  EXPECT_EQ(Field(kNewAddress, c.field), c.defaults);
  if (c.secondField) EXPECT_EQ(Field(kNewAddress, c.secondField), c.secondDefaults);
  // The type write: its mark, version and serial (the unlock word is a secret of the log).
  for (const auto& r : Requests(kNewAddress))
    if (r.command == IO_RKCMD_WRITE_TYPE) {
      // The first five parameters of every type write: the mark, hardware 3, then serial 0x012345
      // low byte first, giving 0x45, 0x23, 0x01.
      EXPECT_EQ(std::vector<uint8_t>(r.params.begin(), r.params.begin() + 5),
                (std::vector<uint8_t>{0xA0, 0x03, 0x45, 0x23, 0x01}));
    }
}

// Eight zero bytes: the hold times the rk3741 must carry after production, replacing the seeded
// 01..08.
const std::vector<uint8_t> kZero8(8, 0);

// The name generator turns each case's kind into the test suffix, so a failure names the module
// type.
INSTANTIATE_TEST_SUITE_P(
    EveryType, BuildRkProduction,
    ::testing::Values(
        ProductionCase{"rk3741", 0x3741, "config = 01 05 01 01 01 01 01 01 01\nhold_times = 01 02 03 04 05 06 07 08\n",
                       "config", {0, 1, 0, 0, 0, 0, 0, 0, 0}, "hold_times", kZero8},
        ProductionCase{"rk3742", 0x3742, "noise = 01 01 01 01 01 01 01 01 01\n", "noise",
                       {20, 20, 20, 20, 20, 20, 20, 20, 0}, nullptr, {}},
        ProductionCase{"rk3743", 0x3743, "noise = 01 01 01 01 01 01 01 01 01\n", "noise",
                       {20, 20, 20, 20, 20, 20, 0, 0, 0}, nullptr, {}},
        ProductionCase{"rk3747", 0x3747, "config = 05 00 05 00 01\n", "config", {1, 0, 1, 0, 0}, nullptr, {}},
        ProductionCase{"rk3751", 0x3751, "brightness = 3\n", "config", {15, 0}, nullptr, {}},
        ProductionCase{"rk3760", 0x3760, "positions = 10\ndirection = 1\n", "positions", {24, 0}, nullptr, {}}),
    [](const auto& info) { return std::string(info.param.kind); });

// The line seen through handle_ carries only an rk3746 with hardware 2 and serial 99; a second
// line at 19200 carries an rk3742, reached through its own COM port.
class BuildRkLine : public morvell::testing::DeviceLineTest {
 protected:
  std::string seed() const override {
    return "[rk3746]\nhardware = 2\nserial = 99\n[line 2]\nspeed = 19200\n[rk3742]\nline = 2\nspeed = 19200\nsoftware = 245\n";
  }
  TRecordedPauses pauses_;
  morvell::testing::TLibraryPauses libraryPauses_;
  TEngineContext steps_;
};

// A check of a type that is only typed sends nothing but command 3 to the broadcast address and
// command 8 to address 1, with a single 300 ms pause.
TEST_F(BuildRkLine, OnlyTypedModuleIsCheckedWithReadsAlone) {
  const TBuildRkEngine engine(handle_);
  std::optional<TBuildRkFound> found;
  ASSERT_TRUE(engine.CheckType(0x3746, found, steps_).ok);
  const uint32_t serial = found->identity.serial;
  EXPECT_EQ(serial, 99u);
  EXPECT_EQ(Commands(0xFF), (std::vector<int>{3}));
  EXPECT_EQ(Commands(1), (std::vector<int>{8}));
  EXPECT_EQ(pauses_.Pauses(), (std::vector<int>{300}));
}

// A wrong type names address 1 with the found type 0x3746 and the asked 0x3742; silencing the
// module at address 1 leaves the broadcast unanswered too, and no found module is handed back.
TEST_F(BuildRkLine, SilentBroadcastAndWrongType) {
  const TBuildRkEngine engine(handle_);
  std::optional<TBuildRkFound> found;
  TEngineOutcome outcome = engine.CheckType(0x3742, found, steps_);
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(Texts(outcome), QStringList{TextWrongModel(1, 0x3746, 0x3742)});
  sim().injectFault(1, "silence always");
  outcome = engine.CheckType(0x3746, found, steps_);
  EXPECT_FALSE(outcome.ok);
  EXPECT_FALSE(found);
  EXPECT_EQ(Texts(outcome), QStringList{Utf8(texts::kNoBroadcastAnswer)});
}

// The channel is opened at 9600 while the module answers at 19200; the search reports both scan
// phases as hints, passes 19200 to the switch callback and leaves the channel at that speed, so
// the following CheckType on the same handle succeeds.
TEST_F(BuildRkLine, SearchSwitchesToTheSpeedFoundAndFindsTheModule) {
  const int32_t second = comOpenDevice(sim().comPort(2), 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
  ASSERT_NE(second, IO4710_NO_CHANNEL);
  const TBuildRkEngine engine(second);
  TBuildRkSearch search;
  QStringList hints;
  uint32_t switched = 0;
  const TEngineOutcome outcome = engine.Search(
      search, [&hints](const QString& h) { hints << h; }, [&switched](uint32_t s) { switched = s; }, steps_);
  EXPECT_TRUE(outcome.ok);
  EXPECT_EQ(switched, 19200u);
  EXPECT_EQ(comGetSpeed(second), 19200u);
  EXPECT_EQ(search.address, 1);
  EXPECT_EQ(hints, (QStringList{Utf8(texts::kScanningSpeeds), Utf8(texts::kScanningAddresses)}));
  std::optional<TBuildRkFound> found;
  EXPECT_TRUE(engine.CheckType(0x3742, found, steps_).ok);
  comCloseDevice(second);
}

// The channel is opened straight at 19200, so CheckType finds the rk3742 without a search.
TEST_F(BuildRkLine, ClockCorrectionGoesToThePresentAddressOnly) {
  const int32_t second = comOpenDevice(sim().comPort(2), 19200, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
  ASSERT_NE(second, IO4710_NO_CHANNEL);
  const TBuildRkEngine engine(second);
  std::optional<TBuildRkFound> found;
  const TEngineOutcome checked = engine.CheckType(0x3742, found, steps_);
  ASSERT_TRUE(checked.ok) << Texts(checked).join(QLatin1Char('|')).toStdString();
  // Sends a status read first so the simulator takes the preceding unanswered write, then fetches
  // the module's two clock correction words.
  const auto words = [&] {
    uint8_t status[2] = {};  // a write without an answer is taken before the next request
    EXPECT_EQ(rkGetStatus(second, 1, status), 1);
    std::pair<uint16_t, uint16_t> w;
    sim().withModule(1, [&](morvell::sim::modules::Module& m) { w = m.clockCorrection(); }, 2);
    return w;
  };
  // Another address, then words outside 0..65535: refused, nothing sent.
  for (const auto& [asked, active] : std::vector<std::pair<int, double>>{{2, 3051}, {1, 3051 * 400.0}}) {
    const TEngineOutcome refused = engine.CorrectClock(asked, *found, active, 0);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(Texts(refused), QStringList{Utf8(texts::kClockFailed)});
  }
  EXPECT_EQ(words(), (std::pair<uint16_t, uint16_t>{0, 0}));
  EXPECT_TRUE(engine.CorrectClock(1, *found, 3051, 0).ok);
  // With an active value of 3051 the first word lands 100 above 32768 and the second stays at
  // 32768.
  EXPECT_EQ(words(), (std::pair<uint16_t, uint16_t>{32868, 32768}));
  comCloseDevice(second);
}

// A bare rk3742 section, so the module starts from the simulator's own values.
class BuildRkAltered : public morvell::testing::DeviceLineTest {
 protected:
  std::string seed() const override { return "[rk3742]\n"; }
  TRecordedPauses pauses_;
  morvell::testing::TLibraryPauses libraryPauses_;
  TEngineContext steps_;
};

TEST_F(BuildRkAltered, AlteredNoiseBlockFailsTheConfigurationStep) {
  // The simulator stores something other than what was written to the noise field, so only the
  // configuration read-back can notice it.
  sim().injectFault(1, "alter-write field=noise");
  const TBuildRkEngine engine(handle_);
  TBuildRkLamps lamps;
  const TEngineOutcome outcome = engine.Produce(0x3742, kNewAddress, 1, 5, 1, lamps, steps_);
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(Texts(outcome), QStringList{TextWriteCheckFailed(Utf8(texts::kNoiseText))});
  // The address and type steps still pass (look 5), while the failed configuration step shows look
  // 6.
  EXPECT_EQ(lamps.address, 5);
  EXPECT_EQ(lamps.type, 5);
  EXPECT_EQ(lamps.config, 6);
  // The pauses of the three steps: address, type (before and after), configuration.
  EXPECT_EQ(pauses_.Pauses(), (std::vector<int>{300, 300, 300, 500}));
}

}  // namespace
}  // namespace morvell::buildrktest
