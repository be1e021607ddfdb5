// Decoding of the identify answer into the identity record.
#include <gtest/gtest.h>

#include <vector>

#include "identity_decode.h"
#include "io4710.h"

namespace {

using io4710::identity::decodeIdentity;
using io4710::identity::decodeModuleIdentity;
using io4710::identity::Identity;
using Answer = std::vector<uint8_t>;

// Compares field by field, so a mismatch names the exact field instead of reporting one opaque
// struct difference.
void expectSame(const Identity& got, const Identity& want) {
  EXPECT_EQ(got.model, want.model);
  EXPECT_EQ(got.variant, want.variant);
  EXPECT_EQ(got.modification, want.modification);
  EXPECT_EQ(got.version, want.version);
  EXPECT_EQ(got.supplyKind, want.supplyKind);
  EXPECT_EQ(got.inputType, want.inputType);
  EXPECT_EQ(got.analogInputKind, want.analogInputKind);
  EXPECT_EQ(got.curveSupport, want.curveSupport);
  EXPECT_EQ(got.serial, want.serial);
  EXPECT_EQ(got.inputVoltage, want.inputVoltage);
  EXPECT_EQ(got.inputCurrent, want.inputCurrent);
  EXPECT_EQ(got.analogCurrent, want.analogCurrent);
  EXPECT_EQ(got.supplyVoltage, want.supplyVoltage);
  EXPECT_EQ(got.setpointCount, want.setpointCount);
  EXPECT_EQ(got.setpointSize, want.setpointSize);
  EXPECT_EQ(got.setpointType, want.setpointType);
  EXPECT_EQ(got.phaseCount, want.phaseCount);
  EXPECT_EQ(got.processorCount, want.processorCount);
  EXPECT_EQ(got.telesignalCount, want.telesignalCount);
  EXPECT_EQ(got.telecontrolCount, want.telecontrolCount);
  EXPECT_EQ(got.analogInputCount, want.analogInputCount);
  EXPECT_EQ(got.supplyConstant, want.supplyConstant);
  EXPECT_EQ(got.impulsesPerKWh, want.impulsesPerKWh);
  EXPECT_EQ(got.profileConstant, want.profileConstant);
  EXPECT_EQ(got.subModel, want.subModel);
}

// Fields left out of a designated initializer in `want` are zero, so each case also asserts that
// the decoder leaves those fields at 0.
struct DecodeCase {
  const char* name;
  Answer answer;
  Identity want;
};

// Answer bytes: model (2), variant, input type << 4 | supply kind,
// sub-model << 4 | curve << 3 | analog kind, version, -, serial bits 16..23, serial low, serial high.
const std::vector<DecodeCase> kCases = {
    {"variant 17 version 11, the worked example",
     {0x47, 0x10, 0x17, 0x53, 0x19, 0x0B, 0x00, 0x00, 0x39, 0x30},
     {.model = 0x4710, .variant = 0x17, .version = 11, .supplyKind = 3, .inputType = 5, .analogInputKind = 1,
      .curveSupport = 1, .serial = 12345, .inputVoltage = 220, .inputCurrent = 5, .analogCurrent = 20,
      .supplyVoltage = 24, .setpointCount = 15, .setpointSize = 46, .setpointType = 3, .phaseCount = 3,
      .processorCount = 2, .telesignalCount = 6, .telecontrolCount = 4, .analogInputCount = 0, .supplyConstant = 45,
      .impulsesPerKWh = 10000, .profileConstant = 0, .subModel = 1}},
    {"variant 17 version 22: long serial",
     {0x47, 0x10, 0x17, 0x53, 0x19, 0x16, 0x00, 0x02, 0x39, 0x30},
     {.model = 0x4710, .variant = 0x17, .version = 22, .supplyKind = 3, .inputType = 5, .analogInputKind = 1,
      .curveSupport = 1, .serial = 0x023039, .inputVoltage = 220, .inputCurrent = 5, .analogCurrent = 20,
      .supplyVoltage = 24, .setpointCount = 15, .setpointSize = 46, .setpointType = 3, .phaseCount = 3,
      .processorCount = 2, .telesignalCount = 6, .telecontrolCount = 4, .analogInputCount = 0, .supplyConstant = 45,
      .impulsesPerKWh = 10000, .profileConstant = 0, .subModel = 1}},
    {"variant 17 version 9: impulse rule B, two analog inputs",
     {0x47, 0x10, 0x17, 0x51, 0x00, 0x09, 0x00, 0x07, 0x01, 0x00},
     {.model = 0x4710, .variant = 0x17, .version = 9, .supplyKind = 1, .inputType = 5, .analogInputKind = 0,
      .curveSupport = 0, .serial = 1, .inputVoltage = 220, .inputCurrent = 5, .analogCurrent = 5,
      .supplyVoltage = 220, .setpointCount = 15, .setpointSize = 46, .setpointType = 3, .phaseCount = 3,
      .processorCount = 2, .telesignalCount = 6, .telecontrolCount = 4, .analogInputCount = 2,
      .supplyConstant = 126, .impulsesPerKWh = 3000}},
    {"variant 16 with the curve bit: no curve below variant 17",
     {0x47, 0x10, 0x16, 0x32, 0x0A, 0x05, 0x00, 0x00, 0x02, 0x00},
     {.model = 0x4710, .variant = 0x16, .version = 5, .supplyKind = 2, .inputType = 3, .analogInputKind = 2,
      .curveSupport = 0, .serial = 2, .inputVoltage = 60, .inputCurrent = 5, .analogCurrent = 0,
      .supplyVoltage = 100, .phaseCount = 3, .processorCount = 2, .telesignalCount = 6, .telecontrolCount = 4,
      .analogInputCount = 2, .supplyConstant = 126, .impulsesPerKWh = 8000}},
    {"variant 03: one processor, impulses 0, setpoint type 1",
     {0x47, 0x10, 0x03, 0x11, 0x08, 0x03, 0x00, 0x05, 0x10, 0x27},
     {.model = 0x4710, .variant = 0x03, .version = 3, .supplyKind = 1, .inputType = 1, .analogInputKind = 0,
      .curveSupport = 0, .serial = 10000, .inputVoltage = 60, .inputCurrent = 1, .analogCurrent = 5,
      .supplyVoltage = 220, .setpointCount = 10, .setpointSize = 23, .setpointType = 1, .phaseCount = 3,
      .processorCount = 1, .telesignalCount = 6, .telecontrolCount = 4, .analogInputCount = 0,
      .supplyConstant = 126, .impulsesPerKWh = 0}},
    {"variant 04 version 21: short serial, no profile constant",
     {0x47, 0x10, 0x04, 0x21, 0x00, 0x15, 0x00, 0x09, 0x03, 0x00},
     {.model = 0x4710, .variant = 0x04, .version = 21, .supplyKind = 1, .inputType = 2, .curveSupport = 0,
      .serial = 3, .inputVoltage = 100, .inputCurrent = 1, .analogCurrent = 5, .supplyVoltage = 220,
      .setpointCount = 15, .setpointSize = 46, .setpointType = 3, .phaseCount = 2, .processorCount = 2,
      .telesignalCount = 6, .telecontrolCount = 4, .analogInputCount = 2, .supplyConstant = 126,
      .impulsesPerKWh = 40000}},
    {"variant 04 version 29: long serial, no profile constant",
     {0x47, 0x10, 0x04, 0x21, 0x00, 0x1D, 0x00, 0x09, 0x03, 0x00},
     {.model = 0x4710, .variant = 0x04, .version = 29, .supplyKind = 1, .inputType = 2, .curveSupport = 0,
      .serial = 0x090003, .inputVoltage = 100, .inputCurrent = 1, .analogCurrent = 5, .supplyVoltage = 220,
      .setpointCount = 15, .setpointSize = 46, .setpointType = 3, .phaseCount = 2, .processorCount = 2,
      .telesignalCount = 6, .telecontrolCount = 4, .analogInputCount = 2, .supplyConstant = 126,
      .impulsesPerKWh = 40000}},
    {"variant 04 version 30: profile constant 1600",
     {0x47, 0x10, 0x04, 0x41, 0x00, 0x1E, 0x00, 0x09, 0x03, 0x00},
     {.model = 0x4710, .variant = 0x04, .version = 30, .supplyKind = 1, .inputType = 4, .curveSupport = 0,
      .serial = 0x090003, .inputVoltage = 100, .inputCurrent = 5, .analogCurrent = 5, .supplyVoltage = 220,
      .setpointCount = 15, .setpointSize = 46, .setpointType = 3, .phaseCount = 2, .processorCount = 2,
      .telesignalCount = 6, .telecontrolCount = 4, .analogInputCount = 2, .supplyConstant = 126,
      .impulsesPerKWh = 8000, .profileConstant = 1600}},
    {"variant 05: rule A, eight telesignals, profile constant 3200",
     {0x47, 0x10, 0x05, 0x33, 0x21, 0x14, 0x00, 0x01, 0x00, 0x01},
     {.model = 0x4710, .variant = 0x05, .version = 20, .supplyKind = 3, .inputType = 3, .analogInputKind = 1,
      .curveSupport = 0, .serial = 0x010100, .inputVoltage = 60, .inputCurrent = 5, .analogCurrent = 20,
      .supplyVoltage = 24, .phaseCount = 3, .processorCount = 1, .telesignalCount = 8, .telecontrolCount = 4,
      .analogInputCount = 0, .supplyConstant = 45, .impulsesPerKWh = 10000, .profileConstant = 3200,
      .subModel = 2}},
    {"variant 06: fixed counts, rule A",
     {0x47, 0x10, 0x06, 0x13, 0x0F, 0x01, 0x00, 0x03, 0x04, 0x00},
     {.model = 0x4710, .variant = 0x06, .version = 1, .supplyKind = 3, .inputType = 1, .analogInputKind = 7,
      .curveSupport = 0, .serial = 0x030004, .inputVoltage = 60, .inputCurrent = 1, .analogCurrent = 0,
      .supplyVoltage = 24, .phaseCount = 3, .processorCount = 1, .telesignalCount = 8, .telecontrolCount = 4,
      .analogInputCount = 0, .supplyConstant = 45, .impulsesPerKWh = 40000, .profileConstant = 1600}},
    {"variant 18: curve support whatever the bit",
     {0x47, 0x10, 0x18, 0x61, 0x30, 0x02, 0x00, 0x01, 0x05, 0x00},
     {.model = 0x4710, .variant = 0x18, .version = 2, .supplyKind = 1, .inputType = 6, .curveSupport = 1,
      .serial = 0x010005, .inputVoltage = 220, .inputCurrent = 20, .analogCurrent = 0, .supplyVoltage = 220,
      .phaseCount = 1, .processorCount = 1, .telesignalCount = 8, .telecontrolCount = 4, .analogInputCount = 0,
      .supplyConstant = 126, .impulsesPerKWh = 0, .profileConstant = 1600, .subModel = 3}},
    {"model 0517 variant 21",
     {0x05, 0x17, 0x21, 0x52, 0x08, 0x07, 0x00, 0x04, 0x06, 0x00},
     {.model = 0x0517, .variant = 0x21, .version = 7, .supplyKind = 2, .inputType = 5, .curveSupport = 0,
      .serial = 0x040006, .inputVoltage = 220, .inputCurrent = 5, .analogCurrent = 0, .supplyVoltage = 100,
      .phaseCount = 3, .processorCount = 1, .telesignalCount = 4, .telecontrolCount = 3, .analogInputCount = 0,
      .supplyConstant = 126, .impulsesPerKWh = 10000, .profileConstant = 1600}},
    {"variant 20: curve bit kept, unknown input type and supply kind",
     {0x47, 0x10, 0x20, 0x74, 0x08, 0x01, 0x00, 0x00, 0x07, 0x00},
     {.model = 0x4710, .variant = 0x20, .version = 1, .supplyKind = 4, .inputType = 7, .curveSupport = 1,
      .serial = 7, .analogCurrent = 5, .processorCount = 2, .telesignalCount = 6, .telecontrolCount = 4,
      .analogInputCount = 2, .impulsesPerKWh = 1000}},
};

// SCOPED_TRACE tags every failed field comparison with the case name. In the worked example, bytes
// 0x47 0x10 give model 0x4710 (high byte first). 0x53 splits into input type 5 and supply kind 3.
// 0x19 splits into sub-model 1, curve bit 1 and analog kind 1. 0x0B is version 11. Serial low 0x39
// and high 0x30 give 0x3039 = 12345.
TEST(IdentityDecode, RecordOfEachModelAndVariant) {
  for (const DecodeCase& c : kCases) {
    SCOPED_TRACE(c.name);
    expectSame(decodeIdentity(c.answer.data()), c.want);
  }
}

// Each row sends variant 0x04 at version 1 with the input type in the high nibble and supply kind
// 0. That fixes phases, voltage, current and the variant-04 impulse rule per type. Types 0 and 15
// decode to all zeros, while type 7 has no electrical values but still 1000 impulses.
TEST(IdentityDecode, InputTypeTable) {
  struct Row {
    uint8_t inputType, phases, voltage, current;
    uint16_t ruleB;  // impulses of a variant-04 device
  };
  const Row rows[] = {{1, 3, 60, 1, 40000}, {2, 2, 100, 1, 40000}, {3, 3, 60, 5, 8000}, {4, 2, 100, 5, 8000},
                      {5, 3, 220, 5, 3000}, {6, 1, 220, 20, 400},  {7, 0, 0, 0, 1000},   {0, 0, 0, 0, 0},
                      {15, 0, 0, 0, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(static_cast<int>(r.inputType));
    // Variant 0x04 is the one whose impulse count follows this table; the variant 0x17 version 9
    // case also gets 3000 for type 5, but version 11 gets 10000.
    const Answer answer = {0x47, 0x10, 0x04, static_cast<uint8_t>(r.inputType << 4), 0, 1, 0, 0, 0, 0};
    const Identity id = decodeIdentity(answer.data());
    EXPECT_EQ(id.phaseCount, r.phases);
    EXPECT_EQ(id.inputVoltage, r.voltage);
    EXPECT_EQ(id.inputCurrent, r.current);
    EXPECT_EQ(id.impulsesPerKWh, r.ruleB);
  }
}

// The supply kind sits in the low nibble, here behind input type 1, on variant 0x17. Kinds 1 and 2
// share constant 126 with 220 V and 100 V, and kind 3 is 24 V with 45. Kinds 0, 4 and 15 give 0
// for both.
TEST(IdentityDecode, SupplyKindTable) {
  struct Row {
    uint8_t kind, voltage, constant;
  };
  const Row rows[] = {{0, 0, 0}, {1, 220, 126}, {2, 100, 126}, {3, 24, 45}, {4, 0, 0}, {15, 0, 0}};
  for (const Row& r : rows) {
    const Answer answer = {0x47, 0x10, 0x17, static_cast<uint8_t>(0x10 | r.kind), 0, 1, 0, 0, 0, 0};
    const Identity id = decodeIdentity(answer.data());
    EXPECT_EQ(id.supplyVoltage, r.voltage) << int{r.kind};
    EXPECT_EQ(id.supplyConstant, r.constant) << int{r.kind};
  }
}

// The answer is big-endian, but the exported record stores the model little-endian: 0x4710 becomes
// bytes 0x10 0x47. The serial sits at bytes 9..10, impulses at 26..27 and the sub-model at byte
// 32, and everything from 33 up to IO_IDENTITY_SIZE is zero. fromRecord must then give back the
// same decoded identity.
TEST(IdentityDecode, RecordBytesFollowTheExportedLayout) {
  const Answer answer = {0x47, 0x10, 0x17, 0x53, 0x19, 0x0B, 0x00, 0x00, 0x39, 0x30};
  const TSensorType r = io4710::identity::toRecord(decodeIdentity(answer.data()));
  const auto* bytes = reinterpret_cast<const uint8_t*>(&r);
  EXPECT_EQ(bytes[0], 0x10);  // model, little-endian
  EXPECT_EQ(bytes[1], 0x47);
  EXPECT_EQ(bytes[2], 0x17);
  EXPECT_EQ(bytes[9], 0x39);  // serial
  EXPECT_EQ(bytes[10], 0x30);
  EXPECT_EQ(bytes[26], 0x10);  // impulses 10000 = 0x2710
  EXPECT_EQ(bytes[27], 0x27);
  EXPECT_EQ(bytes[32], 1);  // sub-model
  for (int i = 33; i < IO_IDENTITY_SIZE; ++i) EXPECT_EQ(bytes[i], 0) << i;
  const Identity back = io4710::identity::fromRecord(r);
  expectSame(back, decodeIdentity(answer.data()));
}

// A module answer reads the type from bytes 0..1 high byte first, the hardware version from byte 2
// and the software version from byte 3. The serial is 0x01 from byte 7 as bits 16..23, plus 0x34
// 0x12 low byte first, giving 0x011234. The I/O counts depend on the type: 0x3741 has 8 outputs,
// 0x3742 has 8 inputs and 4 counters, and 0x3791 has none. All three report one RS-232 and one
// RS-485 port.
TEST(IdentityDecode, ModuleRecord) {
  struct Case {
    Answer answer;
    uint8_t discreteInputs, discreteOutputs, counters;
  };
  const Case cases[] = {
      {{0x37, 0x41, 2, 0xF2, 0, 0, 0, 0x01, 0x34, 0x12}, 0, 8, 0},
      {{0x37, 0x42, 2, 0xF2, 0, 0, 0, 0x01, 0x34, 0x12}, 8, 0, 4},
      {{0x37, 0x91, 2, 0xF2, 0, 0, 0, 0x01, 0x34, 0x12}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const auto m = decodeModuleIdentity(c.answer.data());
    EXPECT_EQ(m.type, (c.answer[0] << 8) | c.answer[1]);
    EXPECT_EQ(m.hardwareVersion, 2);
    EXPECT_EQ(m.softwareVersion, 0xF2);
    EXPECT_EQ(m.serial, 0x011234u);
    EXPECT_EQ(m.discreteInputCount, c.discreteInputs);
    EXPECT_EQ(m.discreteOutputCount, c.discreteOutputs);
    EXPECT_EQ(m.counterCount, c.counters);
    EXPECT_EQ(m.analogInputCount, 0);
    EXPECT_EQ(m.analogOutputCount, 0);
    EXPECT_EQ(m.rs232Count, 1);
    EXPECT_EQ(m.rs485Count, 1);
  }
}

}  // namespace
