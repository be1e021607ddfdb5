// The editor's records without a device: the wire form of the type byte for
// transducers and the discrete module, the value conversions with their
// clamping, the mask bits and the alarm-clock fields.
#include <gtest/gtest.h>

#include "settingrecords.h"

#include <ostream>

using namespace morvell::settings;

namespace {

// Fills every byte with a known value so the checks can see each one pass through: the delay
// 0x0102 has different high and low bytes, so a swapped byte order fails, and the kept bytes 6-7
// get 0xAA and 0x55 rather than zeros.
TSetting Record(uint8_t number, uint8_t type, uint16_t value, uint16_t delay = 0x0102, uint8_t action = 1) {
  TSetting s{};
  s[0] = number;
  s[1] = type;
  SetValue(s, value);
  SetDelay(s, delay);
  s[6] = 0xAA;
  s[7] = 0x55;
  s[8] = action;
  return s;
}

// One row of the type table: the editor's type and value, the type byte and byte 2 expected on the
// wire, and the type FromWire gives back.
struct WireCase {
  TSettingDevice device;
  int type;
  uint16_t value;  // in the editor
  int wireType;
  int wireByte2;   // -1: the value's low byte
  int typeBack;
};

// gtest calls this to name a failing row; the device prints as its enum's number.
void PrintTo(const WireCase& c, std::ostream* os) {
  *os << "device " << static_cast<int>(c.device) << " type " << c.type;
}

class TypeWire : public ::testing::TestWithParam<WireCase> {};

}  // namespace

// Checks that ToWire touches only bytes 1 and 2, and that FromWire restores the editor's type and
// delay.
TEST_P(TypeWire, GoesOutAndComesBackAsTheTypeTableSays) {
  const WireCase& c = GetParam();
  const TSetting editor = Record(3, static_cast<uint8_t>(c.type), c.value);
  const TSetting wire = ToWire(c.device, editor);
  EXPECT_EQ(wire[1], c.wireType);
  EXPECT_EQ(wire[2], c.wireByte2 < 0 ? (c.value & 0xFF) : c.wireByte2);
  EXPECT_EQ(wire[3], c.value >> 8);  // byte 3 goes as it is
  // Number, delay, kept bytes and action must cross unchanged in both directions.
  for (int i : {0, 4, 5, 6, 7, 8}) EXPECT_EQ(wire[i], editor[i]) << "byte " << i;

  const TSetting back = FromWire(c.device, wire);
  EXPECT_EQ(TypeOf(back), c.typeBack);
  // A type sent as 0x80 or 0x81 used byte 2 for its own index, so the value read back is 0, not
  // the edited one.
  const bool noValue = c.wireType == 0x80 || c.wireType == 0x81;
  EXPECT_EQ(ValueOf(back), noValue ? 0 : c.value);
  EXPECT_EQ(DelayOf(back), 0x0102);
}

// For the transducer, the telesignal rows give byte 2 as the type less 15 (15→0, 17→2, 22→7); on
// the module it is the type less 1 (1→0, 6→5). The module's alarm clock goes as 0x81. Numeric
// types keep their type byte and their value's low byte.
INSTANTIATE_TEST_SUITE_P(
    Table, TypeWire,
    ::testing::Values(WireCase{TSettingDevice::Transducer, 17, 0, 0x80, 2, 17},         // "ТС3"
                      WireCase{TSettingDevice::Transducer, 15, 0, 0x80, 0, 15},         // "ТС1"
                      WireCase{TSettingDevice::Transducer, 22, 0, 0x80, 7, 22},         // "ТС8"
                      WireCase{TSettingDevice::Transducer, 3, 0x1234, 3, -1, 3},        // a number goes as it is
                      WireCase{TSettingDevice::Transducer, 14, 0x00FF, 14, -1, 14},
                      WireCase{TSettingDevice::Model517, 16, 0, 0x80, 1, 16},
                      WireCase{TSettingDevice::Module, 7, 0, 0x81, 0, 7},               // "По времени"
                      WireCase{TSettingDevice::Module, 1, 0, 0x80, 0, 1},               // "ТС1"
                      WireCase{TSettingDevice::Module, 6, 0, 0x80, 5, 6},               // "ТС6"
                      WireCase{TSettingDevice::Module, 0, 0, 0, 0, 0}));

// The transducer list holds 23 names and the module's 8. Index 9 is compared byte for byte with an
// escaped UTF-8 name. HasNoValue is true for the alarm clock and transducer type 15, and false for
// transducer 14 and module 0.
TEST(TypeNames, ListsEndBeforeTheEndMarkerAndNameTheModulesTelesignals) {
  const auto& transducer = TypeNames(TSettingDevice::Transducer);
  ASSERT_EQ(transducer.size(), 23u);
  EXPECT_EQ(transducer[9], "M\xD0\xB8\xD0\xBD \xD0\xA7\xD0\xB0\xD1\x81\xD1\x82\xD0\xBE\xD1\x82\xD0\xB0");  // Latin M
  EXPECT_EQ(transducer[17], "\xD0\xA2\xD0\xA1" "3");
  const auto& module = TypeNames(TSettingDevice::Module);
  ASSERT_EQ(module.size(), 8u);
  EXPECT_EQ(module[4], "\xD0\xA2\xD0\xA1" "4");
  EXPECT_TRUE(HasNoValue(TSettingDevice::Module, kAlarmClockType));
  EXPECT_TRUE(HasNoValue(TSettingDevice::Transducer, 15));
  EXPECT_FALSE(HasNoValue(TSettingDevice::Transducer, 14));
  EXPECT_FALSE(HasNoValue(TSettingDevice::Module, 0));
}

namespace {

// A shown value in, with the raw code expected and the shown value of that code once it is kept.
struct ValueCase {
  TSettingDevice device;
  int type;
  double shown;
  uint16_t raw;
  double corrected;
};

void PrintTo(const ValueCase& c, std::ostream* os) {
  *os << "device " << static_cast<int>(c.device) << " type " << c.type << " shown " << c.shown;
}

class Values : public ::testing::TestWithParam<ValueCase> {};

}  // namespace

// The record counts as clamped exactly when the corrected value differs from the one typed.
// EXPECT_NEAR allows for rounding in the scaled doubles.
TEST_P(Values, ScaleClampAndCorrectTheField) {
  const ValueCase& c = GetParam();
  const TRawValue v = RawFromShown(c.device, c.type, c.shown);
  EXPECT_EQ(v.raw, c.raw);
  EXPECT_NEAR(v.corrected, c.corrected, 1e-9);
  EXPECT_EQ(v.clamped, c.corrected != c.shown);
}

// Transducer type 9 divides: 2457600 / 50 = 49152. Model 517 multiplies by 1000. Type 3 scales by
// 10: 7000 gives 70000, clamped to 65535, shown 6553.5. Type 1 scales by 1000: 70 gives 65535 and
// 65.535, while 5.5 gives 5500. Negatives clamp to 0. Type 10 with 0 gives 0 rather than dividing.
// Types without a scale keep 0, and module 0 with 0 is not clamped.
INSTANTIATE_TEST_SUITE_P(
    Table, Values,
    ::testing::Values(ValueCase{TSettingDevice::Transducer, 9, 50, 49152, 50},           // 2457600 / 50
                      ValueCase{TSettingDevice::Model517, 9, 50, 50000, 50},             // millihertz
                      ValueCase{TSettingDevice::Transducer, 10, 0, 0, 0},
                      ValueCase{TSettingDevice::Transducer, 3, 7000, 65535, 6553.5},     // above 65535 / 10
                      ValueCase{TSettingDevice::Transducer, 1, 70, 65535, 65.535},       // 70 A
                      ValueCase{TSettingDevice::Transducer, 1, 5.5, 5500, 5.5},
                      ValueCase{TSettingDevice::Transducer, 6, -3, 0, 0},                // below 0
                      ValueCase{TSettingDevice::Transducer, 13, 0.1, 1, 0.1},
                      ValueCase{TSettingDevice::Transducer, 0, 12, 0, 0},                // no scale: 0
                      ValueCase{TSettingDevice::Transducer, 17, 12, 0, 0},
                      ValueCase{TSettingDevice::Module, 0, 12, 0, 0},
                      ValueCase{TSettingDevice::Module, 0, 0, 0, 0}));

// Reverses the scaling: 2457600 / 49152 = 50, 5500 / 1000 = 5.5, 2200 / 10 = 220 and 12345 / 10 =
// 1234.5. Type 0 shows its raw code unscaled.
TEST(Values, ShownFromRawByType) {
  EXPECT_DOUBLE_EQ(ShownFromRaw(TSettingDevice::Transducer, 9, 49152), 50.0);
  EXPECT_DOUBLE_EQ(ShownFromRaw(TSettingDevice::Transducer, 10, 0), 0.0);
  // Model 517 shows what it writes: the frequency in millihertz.
  EXPECT_DOUBLE_EQ(ShownFromRaw(TSettingDevice::Model517, 10, 50000), 50.0);
  EXPECT_DOUBLE_EQ(ShownFromRaw(TSettingDevice::Transducer, 2, 5500), 5.5);
  EXPECT_DOUBLE_EQ(ShownFromRaw(TSettingDevice::Transducer, 4, 2200), 220.0);
  EXPECT_DOUBLE_EQ(ShownFromRaw(TSettingDevice::Transducer, 7, 12345), 1234.5);
  EXPECT_DOUBLE_EQ(ShownFromRaw(TSettingDevice::Transducer, 0, 77), 77.0);
}

// The masks lie low byte first: NOT in bytes 1-2, AND in 3-4, OR in 5-6. Bit 15 of NOT is 0x80 in
// byte 2, and bit 8 of AND is 0x01 in byte 4. Bit 16 is ignored, and the hold time fills bytes 7-8
// low byte first.
TEST(Masks, ItemKOfAListIsBitKOfItsMask) {
  TTU tu{};
  SetMaskBit(tu, TMask::Or, 2, true);  // item "3" of the OR list
  EXPECT_EQ(MaskOf(tu, TMask::Or), 0x0004);
  EXPECT_EQ(tu[5], 0x04);
  SetMaskBit(tu, TMask::Not, 15, true);
  EXPECT_EQ(tu[2], 0x80);
  SetMaskBit(tu, TMask::And, 8, true);
  EXPECT_EQ(tu[4], 0x01);
  SetMaskBit(tu, TMask::Or, 2, false);
  EXPECT_EQ(MaskOf(tu, TMask::Or), 0);
  SetMaskBit(tu, TMask::Or, 16, true);  // no 17th setting
  EXPECT_EQ(MaskOf(tu, TMask::Or), 0);
  SetHoldTime(tu, 0x1234);
  EXPECT_EQ(tu[7], 0x34);
  EXPECT_EQ(tu[8], 0x12);
}

// Bytes 0-1 hold seconds × 1000 + milliseconds, low byte first (15 × 1000 + 250 = 15250). Then
// come minute, hour, day and month, and byte 6 holds the year less 2000.
TEST(AlarmClock, TimeAndDateFieldsAndTheirFallbacks) {
  TModbusTimeBytes t{};
  SetAlarmTime(t, 12, 30, 15, 250);
  EXPECT_EQ(t[3], 12);
  EXPECT_EQ(t[2], 30);
  EXPECT_EQ(t[0] | (t[1] << 8), 15250);
  SetAlarmDate(t, 2026, 12, 13);
  EXPECT_EQ(t[4], 13);
  EXPECT_EQ(t[5], 12);
  EXPECT_EQ(t[6], 26);  // year - 2000, as the packed time keeps it
  TAlarmShown a = AlarmShownOf(t);
  EXPECT_EQ(a.year, 2026);
  EXPECT_EQ(a.day, 13);
  EXPECT_EQ(a.hour, 12);
  EXPECT_EQ(a.second, 15);
  EXPECT_EQ(a.millisecond, 250);

  // An impossible date falls back to 2000-01-01 and an impossible hour to 00:00, yet the
  // milliseconds read from bytes 0-1 are still shown as 250.
  t[4] = 31;
  t[5] = 2;  // 31 February
  t[3] = 25;
  a = AlarmShownOf(t);
  EXPECT_EQ(a.year, 2000);
  EXPECT_EQ(a.month, 1);
  EXPECT_EQ(a.day, 1);
  EXPECT_EQ(a.hour, 0);
  EXPECT_EQ(a.minute, 0);
  EXPECT_EQ(a.millisecond, 250);
}
