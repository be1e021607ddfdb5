// The identity write: the short and long parameter blocks, the type limits
// from the settings, and the field-by-field verification against simulated
// transducers of long-serial and short-serial firmware.
#include <gtest/gtest.h>

#include "config/serialnumberengine.h"
#include "configline.h"
#include "core/messages.h"
#include "core/settingkeys.h"

using namespace morvell;
using namespace morvell::configtest;

namespace {

// Builds write values from the arguments in field order; serial, input and supply are doubles, so
// tests can pass fractions and out-of-range numbers.
TSerialNumberValues Values(double serial, double input, double supply, int analog, bool curve, double sub) {
  TSerialNumberValues v;
  v.serial = serial;
  v.inputType = input;
  v.supplyKind = supply;
  v.analogKind = analog;
  v.curve = curve;
  v.subModel = sub;
  return v;
}

// The engine's texts for a read-back that differs from the write and for a sensor type outside the
// limits.
const QString kMismatch = QString::fromUtf8("Нет адекватности записи и чтения");
const QString kUnsupported = QString::fromUtf8("Заданный тип датчика не поддерживается");

}  // namespace

// Serial 0x123456.7 loses its fraction: bytes 1 and 2 are 0x56 and 0x34 in both forms; the short
// form ends with the guard low byte first, and the long form instead puts the third serial byte
// 0x12 in byte 5, with zeros after it.
TEST(IdentityWriteParameters, ShortCarriesTheGuardLongTheSubModelAndHighSerial) {
  const TSerialNumberValues v = Values(0x123456 + 0.7, 5.9, 2, 1, true, 9);
  EXPECT_EQ(IdentityWriteParameters(v, false, 0x4D6F7276),
            (TIdentityParameters{0xA0, 0x56, 0x34, 0x52, 0x09, 0x76, 0x72, 0x6F, 0x4D}));
  EXPECT_EQ(IdentityWriteParameters(v, true, 0x4D6F7276),
            (TIdentityParameters{0xA0, 0x56, 0x34, 0x52, 0x99, 0x12, 0x00, 0x00, 0x00}));
  // The long form's pre-command value differs, matching the extra factory-unlock command seen on
  // long-serial devices.
  EXPECT_EQ(IdentityWritePreCommands(false), 0x01);
  EXPECT_EQ(IdentityWritePreCommands(true), 0x03);
  // Out of range: the nearer limit.
  EXPECT_EQ(IdentityWriteParameters(Values(-3, 1, 1, 0, false, 40), true, 0)[4], 0xF0);
  EXPECT_EQ(IdentityWriteParameters(Values(1e9, 1, 1, 0, false, 0), true, 0)[5], 0xFF);
}

using SerialNumber = ConfigLine;

// A long-serial device takes one 100 ms pause, gets both the write-enable and the factory-unlock
// command, and reads back every field, including sub-model and the serial above 16 bits.
TEST_F(SerialNumber, LongFormDeviceTakesSubModelAndHighSerial) {
  TSerialNumberEngine engine;
  engine.SetDevice(handle_, kVariant17);
  std::vector<int> pauses;
  TEngineContext steps;
  steps.sleep = [&](int ms) {
    pauses.push_back(ms);
    return true;
  };
  sim().clearRequests();
  const TEngineOutcome outcome = engine.Write(Values(0x123456, 3, 2, 1, true, 9), SerialNumberLimitsFromSettings(), steps);
  ASSERT_TRUE(outcome.ok);
  EXPECT_TRUE(outcome.messages.empty());
  EXPECT_EQ(pauses, std::vector<int>{100});
  const auto codes = Commands(kVariant17);
  EXPECT_TRUE(Has(codes, IO_CMD_WRITE_ENABLE));
  EXPECT_TRUE(Has(codes, IO_CMD_FACTORY_UNLOCK));
  const TSensorType id = Identity(kVariant17);
  EXPECT_EQ(uint32_t{id.serial}, 0x123456u);
  EXPECT_EQ(id.subModel, 9);
  EXPECT_EQ(id.inputType, 3);
  EXPECT_EQ(id.supplyKind, 2);
  EXPECT_EQ(id.analogInputKind, 1);
  EXPECT_EQ(id.curveSupport, 1);
}

// A short-serial device keeps only the low 16 bits (70000 reads back as 4464) and no sub-model, so
// either case ends in the mismatch text; factory unlock is never sent.
TEST_F(SerialNumber, ShortFormDeviceVerifiesFieldByField) {
  struct Case {
    const char* what;
    TSerialNumberValues values;
    bool ok;
    uint32_t serialAfter;
  };
  const Case cases[] = {
      {"plain", Values(4660, 4, 3, 0, false, 0), true, 4660},
      {"serial above 65535 reads back truncated", Values(70000, 4, 3, 0, false, 0), false, 70000 & 0xFFFF},
      {"a sub-model is not carried", Values(4661, 4, 3, 0, false, 2), false, 4661},
  };
  TSerialNumberEngine engine;
  engine.SetDevice(handle_, kVariant17Old);
  for (const Case& c : cases) {
    sim().clearRequests();
    const TEngineOutcome outcome = engine.Write(c.values, SerialNumberLimitsFromSettings(), {});
    EXPECT_EQ(outcome.ok, c.ok) << c.what;
    if (!c.ok) EXPECT_EQ(outcome.Texts(), std::vector<QString>{kMismatch}) << c.what;
    EXPECT_FALSE(Has(Commands(kVariant17Old), IO_CMD_FACTORY_UNLOCK)) << c.what;
    EXPECT_EQ(uint32_t{Identity(kVariant17Old).serial}, c.serialAfter) << c.what;
  }
}

// Flipping the guard's lowest bit makes the device ignore the write without answering, so only the
// read-back comparison catches it; writing the setting then shows that the guard comes from the
// settings.
TEST_F(SerialNumber, AWrongGuardIsIgnoredByTheDeviceAndCaught) {
  TSerialNumberEngine engine;
  engine.SetDevice(handle_, kVariant17Old);
  TSerialNumberLimits limits = SerialNumberLimitsFromSettings();
  limits.shortGuard ^= 1;
  const TEngineOutcome outcome = engine.Write(Values(777, 4, 3, 0, false, 0), limits, {});
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.Texts(), std::vector<QString>{kMismatch});
  settings::FwIdentityGuard.Write(static_cast<int32_t>(limits.shortGuard));
  EXPECT_EQ(SerialNumberLimitsFromSettings().shortGuard, limits.shortGuard);
}

TEST_F(SerialNumber, TypeLimitsComeFromTheSettings) {
  struct Case {
    double input, supply;
    int maxRevA;  // 0: setting absent
    bool accepted;
  };
  // Input 8 is refused until MaxRevA is 8; input 0, supply 0 and supply 4 with input 7 are
  // refused. The setting is written only in the last row, so it does not affect the earlier rows.
  const Case cases[] = {{8, 1, 0, false}, {0, 1, 0, false}, {7, 3, 0, true}, {7, 4, 0, false},
                        {1, 0, 0, false}, {8, 1, 8, true}};
  TSerialNumberEngine engine;
  engine.SetDevice(handle_, kVariant17);
  for (const Case& c : cases) {
    if (c.maxRevA) settings::MaxRevA.Write(c.maxRevA);
    sim().clearRequests();
    const TEngineOutcome outcome = engine.Write(Values(10, c.input, c.supply, 0, false, 0), SerialNumberLimitsFromSettings(), {});
    EXPECT_EQ(outcome.Texts() != std::vector<QString>{kUnsupported}, c.accepted) << c.input << "." << c.supply;
    if (!c.accepted) {
      // A refused type stops before the password command, so nothing is written to the device.
      EXPECT_FALSE(Has(Commands(kVariant17), IO_CMD_SET_PASSWORD));
    }
  }
}

// Address 0x33 has no transducer: the first request goes unanswered and the write stops with the
// no-answer text.
TEST_F(SerialNumber, NoAnswerStopsBeforeTheWrite) {
  TSerialNumberEngine engine;
  engine.SetDevice(handle_, 0x33);
  const TEngineOutcome outcome = engine.Write(Values(1, 1, 1, 0, false, 0), SerialNumberLimitsFromSettings(), {});
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.Texts(), std::vector<QString>{TextNoAnswer(0x33)});
}
