/*
 * Turns the raw answer to the identify command into an Identity for a transducer or a
 * ModuleIdentity for an I/O module. decodeIdentity first lifts the packed fields out of bytes 2 to
 * 9. It then fills electrical values from small tables keyed by input type and supply kind, and
 * finally applies one model rule that sets the counts, impulse constant, setpoint shape and
 * profile constant. The order matters: the serial width depends on model, variant and version, and
 * each rule reads fields that earlier steps set. modelCode and the two model tests let callers
 * tell the two kinds of answer apart before decoding.
 */
#include "identity_decode.h"

#include "decode_le.h"
#include "identity_checks.h"
#include "identity_setpoints.h"

namespace io4710::identity {
namespace {

// The short serial is bytes 8 and 9 read through le::u16. longSerial adds byte 7 as bits 16..23,
// so byte 7 = 0x01 over a 16-bit value 0x0203 gives 0x010203.
uint32_t shortSerial(const uint8_t* answer) { return le::u16(answer + 8); }
uint32_t longSerial(const uint8_t* answer) { return shortSerial(answer) | (static_cast<uint32_t>(answer[7]) << 16); }

void applyInputType(Identity& id) {
  struct Row {
    uint8_t phases, voltage, current;
  };
  // Row i describes input type i+1; input type 3, for example, gives 3 phases, voltage 60 and
  // current 5. Types outside 1..6 leave all three fields at zero.
  static constexpr Row kRows[] = {{3, 60, 1}, {2, 100, 1}, {3, 60, 5}, {2, 100, 5}, {3, 220, 5}, {1, 220, 20}};
  if (id.inputType < 1 || id.inputType > 6) return;
  const Row& row = kRows[id.inputType - 1];
  id.phaseCount = row.phases;
  id.inputVoltage = row.voltage;
  id.inputCurrent = row.current;
}

// Supply kinds 1 to 3 set both the voltage and the constant; any other kind leaves both at zero.
void applySupplyKind(Identity& id) {
  switch (id.supplyKind) {
    case 1: id.supplyVoltage = 220; id.supplyConstant = 126; break;
    case 2: id.supplyVoltage = 100; id.supplyConstant = 126; break;
    case 3: id.supplyVoltage = 24; id.supplyConstant = 45; break;
    default: break;
  }
}

uint16_t impulsesRuleA(const Identity& id) {
  switch (id.inputType) {
    case 1:
    case 2: return 40000;
    case 3:
    case 4:
    case 5: return 10000;
    default: return 0;
  }
}

// Variant 03 has no impulse constant whatever its input type. Other variants map seven input types
// here, where rule A maps five.
uint16_t impulsesRuleB(const Identity& id) {
  if (id.variant == 0x03) return 0;
  switch (id.inputType) {
    case 1:
    case 2: return 40000;
    case 3:
    case 4: return 8000;
    case 5: return 3000;
    case 6: return 400;
    case 7: return 1000;
    default: return 0;
  }
}

// Model 0x0517 and variants 06 and 18: fixed sets of counts.
void applySingleProcessorRule(Identity& id, uint8_t curve, uint16_t impulses, uint8_t telesignals,
                              uint8_t telecontrols) {
  id.curveSupport = curve;
  id.impulsesPerKWh = impulses;
  id.analogCurrent = 0;
  id.telesignalCount = telesignals;
  id.analogInputCount = 0;
  id.telecontrolCount = telecontrols;
  id.processorCount = 1;
  id.profileConstant = 1600;
}

void applyGeneralRule(Identity& id) {
  const bool model17From10 = is4710Model17Ver10(id, 10);
  const bool model05 = is4710Model05(id, 0);

  // Variants below 0x17 lose the curve bit decoded from the answer; from 0x17 up the bit is kept.
  if (id.variant < 0x17) id.curveSupport = 0;
  // Rule A applies to model 4710 variant 0x17 from version 10 and to variant 05. For example,
  // variant 05 with input type 4 gets 10000, where rule B would give 8000.
  id.impulsesPerKWh = (model17From10 || model05) ? impulsesRuleA(id) : impulsesRuleB(id);
  id.analogCurrent = id.analogInputKind == 0 ? 5 : id.analogInputKind == 1 ? 20 : 0;

  id.setpointType = static_cast<uint8_t>(setpointTypeOfVariant(id.variant));
  id.setpointCount = static_cast<uint8_t>(setpointCountOfType(id.setpointType));
  id.setpointSize = static_cast<uint8_t>(setpointSizeOfType(id.setpointType));

  id.telecontrolCount = 4;
  // Variant 03 gets one processor and no analog inputs. Other variants get two of each, reduced to
  // no analog inputs for 0x17 from version 10, and to one processor and no analog inputs for
  // variant 05.
  if (is4710Model03(id, 0)) {
    id.processorCount = 1;
    id.analogInputCount = 0;
  } else {
    id.processorCount = 2;
    id.analogInputCount = 2;
    if (model17From10) id.analogInputCount = 0;
    if (model05) {
      id.analogInputCount = 0;
      id.processorCount = 1;
    }
  }
  id.telesignalCount = model05 ? 8 : 6;
  // Variant 05 gets 3200 whatever its version, variant 04 gets 1600 only from version 30, and
  // every other identity gets 0.
  id.profileConstant = model05 ? 3200 : is4710Model04(id, 30) ? 1600 : 0;
}

}  // namespace

// The high byte comes first: answer bytes 0x12 and 0x34 give 0x1234.
uint16_t modelCode(const uint8_t* answer) { return static_cast<uint16_t>((answer[0] << 8) | answer[1]); }

bool isTransducerModel(uint16_t model) { return model == kModel4710 || model == kModel0517; }

// This matches any code whose high byte is kModuleHighByte, such as 0x3741 or 0x3742.
bool isModuleModel(uint16_t model) { return (model >> 8) == kModuleHighByte; }

Identity decodeIdentity(const uint8_t* answer) {
  Identity id;
  id.model = modelCode(answer);
  id.variant = answer[2];
  // The answer carries no modification field, so this stays zero.
  id.modification = 0;
  id.version = answer[5];
  // Byte 3 holds two nibbles, so 0x31 gives supply kind 1 and input type 3. Byte 4 packs the
  // analog kind in bits 0..2, curve support in bit 3 and the sub-model in bits 4..7.
  id.supplyKind = answer[3] & 0x0F;
  id.inputType = answer[3] >> 4;
  id.analogInputKind = answer[4] & 0x07;
  id.curveSupport = (answer[4] >> 3) & 0x01;
  id.subModel = answer[4] >> 4;
  // isLongSerial reads only model, variant and version, which are all set above, so this line must
  // stay after them.
  id.serial = isLongSerial(id) ? longSerial(answer) : shortSerial(answer);

  applyInputType(id);
  applySupplyKind(id);

  // The 0517 test comes first, and the variant 06 test ignores the model code, so an answer of any
  // model with variant 06 takes the 06 rule. The single-processor rules leave the setpoint fields
  // at zero.
  if (is517Model(id, 0))
    applySingleProcessorRule(id, 0, 10000, 4, 3);
  else if (is4710Model06(id, 0))
    applySingleProcessorRule(id, 0, impulsesRuleA(id), 8, 4);
  else if (is4710Model18(id, 0))
    applySingleProcessorRule(id, 1, impulsesRuleA(id), 8, 4);
  else
    applyGeneralRule(id);
  return id;
}

ModuleIdentity decodeModuleIdentity(const uint8_t* answer) {
  ModuleIdentity m;
  m.type = modelCode(answer);
  m.hardwareVersion = answer[2];
  m.softwareVersion = answer[3];
  // Module answers always carry the 24-bit serial. Every module reports one RS-232 and one RS-485
  // port; only types 0x3741 and 0x3742 get further counts, and the other counts stay zero.
  m.serial = longSerial(answer);
  m.rs232Count = 1;
  m.rs485Count = 1;
  if (m.type == 0x3741) m.discreteOutputCount = 8;
  if (m.type == 0x3742) {
    m.discreteInputCount = 8;
    m.counterCount = 4;
  }
  return m;
}

}  // namespace io4710::identity
