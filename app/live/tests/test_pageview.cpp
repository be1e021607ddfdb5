// The measurement pages' model rules without widgets: what one read result
// shows, by variant and version.
#include <gtest/gtest.h>

#include "io4710.h"
#include "live/livetexts.h"
#include "live/pageview.h"
#include "core/utf8text.h"

using namespace morvell;

namespace {

// Builds a read result with four telecontrol outputs and three phases; the record keeps its
// default values unless a test sets them, and the model defaults to IO_MODEL_4710.
TReadResult Result(int variant, int version, uint16_t model = IO_MODEL_4710) {
  TReadResult r;
  r.identity.model = model;
  r.identity.variant = static_cast<uint8_t>(variant);
  r.identity.version = static_cast<uint8_t>(version);
  r.identity.telecontrolCount = 4;
  r.identity.phaseCount = 3;
  return r;
}

// Every view here uses a default clock, so only the read result decides what is shown.
TPageView View(const TReadResult& r) { return MeasurementPageView(r, TPageClock{}); }

// first and second are the captions expected on L_AN1 and L_AN2; secondValueEmpty says whether
// AnalogCurrent2 shows no value.
struct AnalogCase {
  const char* name;
  int variant;
  int version;
  int analogInputs;
  const char* first;
  const char* second;
  bool secondValueEmpty;
};

class AnalogFields : public ::testing::TestWithParam<AnalogCase> {};

}  // namespace

TEST_P(AnalogFields, CaptionsAndValuesFollowTheDevice) {
  const AnalogCase& c = GetParam();
  TReadResult r = Result(c.variant, c.version);
  r.identity.analogInputCount = static_cast<uint8_t>(c.analogInputs);
  r.record.status.analog1 = 800;  // 25.00 C as a temperature
  // 0x00A5 is checked only where the second caption is the previous telesignal state, and there it
  // shows as four hex digits, 00A5.
  r.record.analog2 = 0x00A5;
  const TPageView v = View(r);
  // Both pages that show them agree.
  for (const QString& suffix : {QString(), QStringLiteral("_")}) {
    EXPECT_EQ(v.texts.value(QStringLiteral("L_AN1") + suffix), Utf8(c.first));
    EXPECT_EQ(v.texts.value(QStringLiteral("L_AN2") + suffix), Utf8(c.second));
    EXPECT_EQ(v.texts.value(QStringLiteral("AnalogCurrent2") + suffix).isEmpty(), c.secondValueEmpty);
  }
  // Value formats are checked only for the captions that fix them; the other cases check captions
  // and emptiness alone.
  if (Utf8(c.first) == Utf8(livetexts::kTemperature)) {
    EXPECT_EQ(v.texts.value(QStringLiteral("AnalogCurrent")), QStringLiteral("25.00"));
  }
  if (Utf8(c.second) == Utf8(livetexts::kPreviousTS)) {
    EXPECT_EQ(v.texts.value(QStringLiteral("AnalogCurrent2")), QStringLiteral("00A5"));
  }
}

// For 0x04 at version 7 the second caption follows the input count (kNotUsed with one, kAnalog2
// with two), while 0x17 at version 9 shows kAnalog2 even with one input; temperature shows at 0x04
// versions 8 and 0x11 and at 0x17 version 10, but not at the versions just below.
INSTANTIATE_TEST_SUITE_P(
    Devices, AnalogFields,
    ::testing::Values(
        AnalogCase{"v04_0x11", 0x04, 0x11, 1, livetexts::kTemperature, livetexts::kPreviousTS, false},
        AnalogCase{"v04_8", 0x04, 8, 1, livetexts::kTemperature, livetexts::kNotUsed, true},
        AnalogCase{"v04_7_one_input", 0x04, 7, 1, livetexts::kAnalog1, livetexts::kNotUsed, true},
        AnalogCase{"v04_7_two_inputs", 0x04, 7, 2, livetexts::kAnalog1, livetexts::kAnalog2, false},
        AnalogCase{"v17_10", 0x17, 10, 2, livetexts::kTemperature, livetexts::kNotUsed, true},
        AnalogCase{"v17_9", 0x17, 9, 1, livetexts::kAnalog1, livetexts::kAnalog2, false},
        AnalogCase{"v18", 0x18, 1, 1, livetexts::kTemperature, livetexts::kPreviousTS, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PageView, StatusLampsByVariant) {
  // Variant 0x03: the error byte, bit 0 information, bits 1-4 errors, the rest off.
  TReadResult old = Result(0x03, 1);
  // processors[0] is cleared so every lit ErrN lamp here comes from the error byte alone; lamp
  // ErrN(k+1) shows bit k.
  old.record.status.error = 0xFF;
  old.record.processors[0] = 0;
  TPageView v = View(old);
  EXPECT_EQ(v.lamps.value(QStringLiteral("ErrN1")), kLampInfoOn);
  for (int i = 2; i <= 5; ++i) EXPECT_EQ(v.lamps.value(QStringLiteral("ErrN%1").arg(i)), kLampErrorOn) << i;
  for (int i = 6; i <= 8; ++i) EXPECT_EQ(v.lamps.value(QStringLiteral("ErrN%1").arg(i)), kLampOff) << i;

  // 0x05 from version 28: bit 2.7 is a state lamp; 0x21 leaves its empty positions off.
  TReadResult v05 = Result(0x05, 28);
  // 0x01 sets only bit 0, shown as information on ErrN1; processors[1] = 0xFF feeds the Err2N
  // lamps, Err2N8 being its bit 7.
  v05.record.processors[0] = 0x01;
  v05.record.processors[1] = 0xFF;
  v = View(v05);
  EXPECT_EQ(v.lamps.value(QStringLiteral("ErrN1")), kLampInfoOn);
  EXPECT_EQ(v.lamps.value(QStringLiteral("Err2N8")), kLampStateOn);
  EXPECT_EQ(v.lamps.value(QStringLiteral("Err2N2")), kLampErrorOn);
  // A copy of the 0x05 result with only the variant changed, so any difference comes from the
  // variant.
  TReadResult v21 = v05;
  v21.identity.variant = 0x21;
  v = View(v21);
  EXPECT_EQ(v.texts.value(QStringLiteral("Err2Label2")), QString());
  EXPECT_EQ(v.lamps.value(QStringLiteral("Err2N2")), kLampOff);
  EXPECT_EQ(v.lamps.value(QStringLiteral("Err2N8")), kLampOff);

  // 0x04 below version 8: "Не используется" positions stay off though their bits are set.
  TReadResult v04 = Result(0x04, 7);
  // All eight bits are set, so an off lamp can only come from its position's rule, not from the
  // data.
  v04.record.processors[1] = 0xFF;
  v = View(v04);
  EXPECT_EQ(v.texts.value(QStringLiteral("Err2Label4")), Utf8(livetexts::kNotUsed));
  EXPECT_EQ(v.lamps.value(QStringLiteral("Err2N4")), kLampOff);
  EXPECT_EQ(v.lamps.value(QStringLiteral("Err2N5")), kLampErrorOn);
}

TEST(PageView, IndicatorPanelsAndSetpointBoxes) {
  TReadResult v05 = Result(0x05, 30);
  // telecontrol 0x0F sets outputs 1-4, telesignal 0x80 only input 8, and activeSetpoints 0x8001
  // bits 0 and 15, hence setpoints[0] and setpoints[15] are checked.
  v05.record.status.telecontrol = 0x0F;
  v05.record.status.telesignal = 0x80;
  v05.record.status.activeSetpoints = 0x8001;
  TPageView v = View(v05);
  EXPECT_TRUE(v.panel18);
  ASSERT_TRUE(v.panel18High.has_value());
  EXPECT_FALSE(*v.panel18High);  // outputs 5-8 hidden and not updated
  EXPECT_EQ(v.lamps.value(QStringLiteral("TU4")), kLampStateOn);
  EXPECT_FALSE(v.lamps.contains(QStringLiteral("TU5")));
  EXPECT_FALSE(v.lamps.contains(QStringLiteral("TULATCH5")));
  // The telesignal inputs are no outputs: all eight are shown.
  EXPECT_EQ(v.lamps.value(QStringLiteral("TC8")), kLampStateOn);
  EXPECT_EQ(v.lamps.value(QStringLiteral("TC5")), kLampOff);
  EXPECT_EQ(v.lamps.value(QStringLiteral("ActiveSetting")), kLampInfoOn);
  EXPECT_EQ(v.setpoints[0].text, Utf8(livetexts::kSetpoint1));
  EXPECT_TRUE(v.setpoints[7].enabled);
  EXPECT_TRUE(v.setpoints[0].checked && v.setpoints[15].checked && !v.setpoints[1].checked);

  TReadResult v17 = Result(0x17, 23);
  v17.identity.telecontrolCount = 3;
  v = View(v17);
  EXPECT_FALSE(v.panel18);
  // The default true makes a missing key fail the check just as a shown image would.
  EXPECT_FALSE(v.lampVisible.value(QStringLiteral("TU3Image"), true));
  EXPECT_FALSE(v.lampVisible.value(QStringLiteral("TUA3Image"), true));
  EXPECT_EQ(v.setpoints[0].text, Utf8(livetexts::kSpCurrent));
  EXPECT_FALSE(v.setpoints[7].enabled);
}

TEST(PageView, PagesAndLineVoltagesByModel) {
  const TPageView v517 = View(Result(0x21, 1, IO_MODEL_0517));
  // Each default is the opposite of the expected value, so a key the view never sets fails.
  EXPECT_FALSE(v517.pageVisible.value(QStringLiteral("TabSheetEnergy"), true));
  TReadResult v17 = Result(0x17, 23);
  v17.record.zero.voltage1 = 1000;
  const TPageView v = View(v17);
  EXPECT_TRUE(v.pageVisible.value(QStringLiteral("TabSheetEnergy"), false));
  // Line voltages only for the models that have them.
  EXPECT_TRUE(v.texts.contains(QStringLiteral("lUa")));
  // For 0x17 the key is written with an empty text rather than left out, so the widget is cleared.
  EXPECT_EQ(v.texts.value(QStringLiteral("lUa")), QString());
  TReadResult v18 = Result(0x18, 1);
  v18.record.zero.voltage1 = 1000;
  EXPECT_FALSE(View(v18).texts.value(QStringLiteral("lUa")).isEmpty());
  // Precise data only with a profile constant.
  EXPECT_FALSE(v.pageVisible.value(QStringLiteral("Phase24TabSheet"), true));
}

TEST(PageView, NetworkPowerOfATwoElementDeviceLeavesPhaseBOut) {
  TReadResult r = Result(0x18, 1);
  // With an all-zero record the apparent power is 0 and the factor falls back to -1, shown as
  // -1.00.
  const TPageNetwork empty = PageNetwork(r);
  EXPECT_EQ(empty.s, 0.0);
  EXPECT_EQ(empty.factor, -1.0);
  EXPECT_EQ(View(r).texts.value(QStringLiteral("PowerFactor")), QStringLiteral("-1.00"));

  for (auto& phase : r.record.phase) {
    phase.current = 1000;
    phase.voltage = 1000;
  }
  const double threeElements = PageNetwork(r).s;
  // inputType 2 selects the two-element connection; the record is the same for both calls.
  r.identity.inputType = 2;
  const double twoElements = PageNetwork(r).s;
  // Keeps the ratio check from passing with both sides 0. With each phase giving X, three elements
  // give 3X and two give √3/2 × 2X = √3X, a ratio of √3/3 ≈ 0.577.
  ASSERT_GT(threeElements, 0.0);
  // √3/2 × (A + C) against A + B + C with equal phases.
  EXPECT_NEAR(twoElements, threeElements * std::sqrt(3.0) / 3.0, 1e-9);
}
