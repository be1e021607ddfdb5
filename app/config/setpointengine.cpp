/*
 * Reads and writes a transducer's setpoint block. The block holds nine 16-bit quantities at even
 * offsets from byte 0 and a three-byte group per output from byte 18, with library calls
 * converting codes to values and back. Read fills block_, and Values decodes it. Write runs Take
 * to fold edited values into block_, then sends the block under a password while a request pause
 * is held, waits, reads back and compares only the bytes the block type keeps. Because block_ is
 * edited in place, bytes the window does not show go back as read.
 */
#include "config/setpointengine.h"

#include "config/fieldranges.h"
#include "core/requestpause.h"

#include "config/setpointtexts.h"
#include "core/littleendian.h"
#include "core/messages.h"
#include "core/utf8text.h"

#include <cmath>

namespace morvell {
namespace {

// Wait before the read-back that checks a write.
constexpr int kCheckPause = 1000;
constexpr int32_t kWritePause = 100;  // the library's request pause while the parts go out
// One delay code is 1/8 s.
constexpr double kDelayStep = 0.125;
// Bits of each output's first mask byte that the window shows and edits; bit 7 stays as the device
// has it.
constexpr uint8_t kShownMaskA = 0x7F;

// Byte offsets of the block.
constexpr int kMaxCurrent = 0, kMaxVoltage = 2, kMinVoltage = 4, kPowerActive = 6, kPowerReactive = 8,
              kAnalog1Max = 10, kAnalog1Min = 12, kAnalog2Max = 14, kAnalog2Min = 16, kOutputs = 18;

uint16_t Word(const TSetpointBlock& b, int at) { return LoadLe16(b.data() + at); }
void PutWord(TSetpointBlock& b, int at, uint16_t v) { StoreLe16(b.data() + at, v); }
// Clamps to the 16-bit code range. Example: −3 becomes 0 and 70000 becomes 0xFFFF.
uint16_t InCodeRange(int32_t raw) { return static_cast<uint16_t>(raw < 0 ? 0 : raw > 0xFFFF ? 0xFFFF : raw); }

// True for the bytes a device of the block type keeps.
bool Carried(int type, int at) {
  switch (type) {
    // Type 1 compares bytes 0..13 and 18..26, type 2 compares bytes 0..29, and any other type
    // compares every byte.
    case 1: return at < 14 || (at >= 18 && at < 27);  // parts 8 and 9 missing, three outputs
    case 2: return at < 30;
    default: return true;
  }
}

}  // namespace

// Two values count as equal when they round to the same number at the shown decimals. With two
// decimals, 1.234 and 1.23 both round to 123.
bool SameAsShown(double value, double was) {
  const double scale = std::pow(10.0, kSetpointShownDecimals);
  return std::llround(value * scale) == std::llround(was * scale);
}

double DelaySeconds(uint8_t code) { return code * kDelayStep; }

uint8_t DelayCode(double seconds) {
  // Zero, negative values and NaN give code 0; the negated test also catches NaN.
  if (!(seconds > 0)) return 0;
  // 31.875 s and above give the largest code, 255.
  if (seconds >= 255 * kDelayStep) return 255;
  // Truncates toward zero. Example: 1.3 s gives 10.4, which becomes code 10 (1.25 s).
  return static_cast<uint8_t>(seconds / kDelayStep);
}

double DelayRoundedDown(double seconds) { return DelaySeconds(DelayCode(seconds)); }

// Indexes 0..4 map to bytes 30..34 and later indexes skip ahead; for example, index 5 maps to byte
// 40.
int DelayOffset(int index) { return index < 5 ? 30 + index : 35 + index; }

void TSetpointEngine::SetDevice(io_handle_t channel, int address, const TSensorType& identity) {
  channel_ = channel;
  address_ = address;
  identity_ = identity;
}

TEngineOutcome TSetpointEngine::Fail(TSetpointStep step) const {
  TEngineOutcome o;
  o.Fail();
  switch (step) {
    case TSetpointStep::Write: o.Error(Utf8(setpointtexts::kWriteFailed)); break;
    case TSetpointStep::Compare: o.Error(Utf8(setpointtexts::kWrongPassword)); break;
    case TSetpointStep::Read:
    case TSetpointStep::ReadBack: o.Error(TextNoAnswer(address_)); break;
    case TSetpointStep::Stopped: break;
  }
  return o;
}

TEngineOutcome TSetpointEngine::Read(const TEngineContext& steps) {
  steps.Show(Utf8(setpointtexts::kReading));
  // A failed read leaves the block as it was: a zeroed one would later be
  // written over the device's delays.
  TSetpointBlock read{};
  // setpointType selects the block layout in the library for both the read and the write.
  if (ipcGetStatus(channel_, address_, identity_.setpointType, read.data()) != 1) return Fail(TSetpointStep::Read);
  block_ = read;
  return {};
}

TSetpointValues TSetpointEngine::Values() const {
  // The analog conversions depend on the device's variant and analog input kind.
  const int32_t variant = identity_.variant, kind = identity_.analogInputKind;
  TSetpointValues v;
  v.maxCurrent = datGetTrueCurrent(Word(block_, kMaxCurrent));
  v.maxVoltage = datGetTrueVoltage(Word(block_, kMaxVoltage));
  v.minVoltage = datGetTrueVoltage(Word(block_, kMinVoltage));
  v.powerActive = datGetTruePowerActive(Word(block_, kPowerActive));
  v.powerReactive = datGetTruePowerReactive(Word(block_, kPowerReactive));
  v.analog1Max = datGetTrueAnalogCurrent(Word(block_, kAnalog1Max), variant, kind);
  v.analog1Min = datGetTrueAnalogCurrent(Word(block_, kAnalog1Min), variant, kind);
  v.analog2Max = datGetTrueAnalogCurrent(Word(block_, kAnalog2Max), variant, kind);
  v.analog2Min = datGetTrueAnalogCurrent(Word(block_, kAnalog2Min), variant, kind);
  for (int i = 0; i < kSetpointOutputs; ++i) {
    const int at = kOutputs + 3 * i;
    v.outputs[i].maskA = static_cast<uint8_t>(block_[at] & kShownMaskA);
    v.outputs[i].maskB = block_[at + 1];
    v.outputs[i].holdTime = block_[at + 2];
  }
  return v;
}

TSetpointValues TSetpointEngine::Take(const TSetpointValues& v) {
  const int32_t variant = identity_.variant, kind = identity_.analogInputKind;
  // Values decoded before the edits, used to tell which quantities the user actually changed.
  const TSetpointValues before = Values();
  // A quantity shown as it was read keeps its code: taken back through the
  // truncating conversion, a value cut to the shown decimals could lose one.
  const auto put = [this](int at, double value, double was, int32_t code) {
    // Only changed quantities are re-encoded, clamped to 0..0xFFFF.
    if (!SameAsShown(value, was)) PutWord(block_, at, InCodeRange(code));
  };
  put(kMaxCurrent, v.maxCurrent, before.maxCurrent, datGetUnRealCurrent(v.maxCurrent));
  put(kMaxVoltage, v.maxVoltage, before.maxVoltage, datGetUnRealVoltage(v.maxVoltage));
  put(kMinVoltage, v.minVoltage, before.minVoltage, datGetUnRealVoltage(v.minVoltage));
  put(kPowerActive, v.powerActive, before.powerActive, datGetUnRealPower(v.powerActive));
  put(kPowerReactive, v.powerReactive, before.powerReactive, datGetUnRealPower(v.powerReactive));
  put(kAnalog1Max, v.analog1Max, before.analog1Max, datGetUnRealAnalogCurrent(v.analog1Max, variant, kind));
  put(kAnalog1Min, v.analog1Min, before.analog1Min, datGetUnRealAnalogCurrent(v.analog1Min, variant, kind));
  put(kAnalog2Max, v.analog2Max, before.analog2Max, datGetUnRealAnalogCurrent(v.analog2Max, variant, kind));
  put(kAnalog2Min, v.analog2Min, before.analog2Min, datGetUnRealAnalogCurrent(v.analog2Min, variant, kind));
  for (int i = 0; i < kSetpointOutputs; ++i) {
    const int at = kOutputs + 3 * i;
    // Bit 7 keeps the device's value; bits 0..6 come from the window.
    block_[at] = static_cast<uint8_t>((block_[at] & ~kShownMaskA) | (v.outputs[i].maskA & kShownMaskA));
    block_[at + 1] = v.outputs[i].maskB;
    // The hold time is taken into 0..255 before it is stored.
    block_[at + 2] = static_cast<uint8_t>(ByteField(v.outputs[i].holdTime));
  }
  // What was kept, as shown; a field whose value changed is corrected from it.
  TSetpointValues kept = Values();
  for (int i = 0; i < kSetpointOutputs; ++i) kept.outputs[i].maskA = v.outputs[i].maskA & kShownMaskA;
  // The caller gets the values as the block now holds them, so the window can show what will
  // actually be written.
  return kept;
}

TEngineOutcome TSetpointEngine::Write(const TSetpointValues& values, uint32_t password, const TEngineContext& steps) {
  // Take's returned values are not used here; only its edits to block_ matter.
  Take(values);
  // The guard object holds the library's request pause until Write returns on any path.
  const TRequestPauseGuard pause(kWritePause);
  steps.Show(Utf8(setpointtexts::kWriting));
  if (ipcSetStatus(channel_, address_, identity_.setpointType, password, block_.data()) != 1)
    return Fail(TSetpointStep::Write);
  steps.Show(Utf8(setpointtexts::kChecking));
  if (!steps.Pause(kCheckPause)) return Fail(TSetpointStep::Stopped);
  TSetpointBlock back{};
  // The read-back goes into a separate array, so block_ still holds what was sent for the
  // comparison.
  if (ipcGetStatus(channel_, address_, identity_.setpointType, back.data()) != 1) return Fail(TSetpointStep::ReadBack);
  // A device that did not take the block (a wrong password is taken in
  // silence) reads back what it had.
  for (int at = 0; at < IO_SETPOINT_BLOCK_SIZE; ++at)
    if (Carried(identity_.setpointType, at) && back[at] != block_[at]) return Fail(TSetpointStep::Compare);
  return {};
}

}  // namespace morvell
