/*
 * Builds the identity-write command for a transducer and checks the result by reading the identity
 * back. Truncated clamps the typed fields once. IdentityWriteParameters packs them into nine bytes
 * whose tail depends on the form, and IdentityWritePreCommands picks the pre-command value for the
 * same form. Write ties these together on the engine's channel and address: read the identity,
 * check the type against the limits, choose the form with IsLongSerial, send, pause, read back and
 * compare. SerialNumberLimitsFromSettings asks the library for the factory unlock word to use as
 * the default short-form guard.
 */
#include "config/serialnumberengine.h"

#include "config/fieldranges.h"
#include "config/serialnumbertexts.h"
#include "core/littleendian.h"
#include "core/messages.h"
#include "core/settingkeys.h"

namespace morvell {
namespace {

// Value placed in byte 0 of the parameters to mark an identity write.
constexpr uint8_t kIdentityWrite = 0xA0;
constexpr int kReadBackPause = 100;
// The serial number is at most 24 bits wide.
constexpr long long kMaxSerial = 0xFFFFFF;

struct TFields {
  uint32_t serial;
  int inputType, supplyKind, analogKind, curve, subModel;
};

// Input type and supply kind are clamped to −1..256. For example, 300 becomes 256 and −5 becomes
// −1, and Write then rejects both because they fall outside 1..the limit. The analog kind keeps
// its low three bits and the curve becomes 0 or 1.
TFields Truncated(const TSerialNumberValues& v) {
  return {static_cast<uint32_t>(RangeField(v.serial, 0, kMaxSerial)),
          static_cast<int>(RangeField(v.inputType, -1, 256)),
          static_cast<int>(RangeField(v.supplyKind, -1, 256)),
          v.analogKind & 0x07,
          v.curve ? 1 : 0,
          static_cast<int>(RangeField(v.subModel, 0, 15))};
}

}  // namespace

TSerialNumberValues SerialNumberValuesOf(const TSensorType& identity) {
  const TSensorType id = identity;
  TSerialNumberValues v;
  v.serial = id.serial;
  v.inputType = id.inputType;
  v.supplyKind = id.supplyKind;
  // 5 maps to 0 (5 mA); every other value maps to 1.
  v.analogKind = id.analogCurrent == 5 ? 0 : 1;
  v.curve = id.curveSupport != 0;
  v.subModel = id.subModel;
  return v;
}

TSerialNumberLimits SerialNumberLimitsFromSettings() {
  // Filled by xSetDLLConfig with the library's factory unlock value, which is then used only as
  // the default of the guard setting.
  TFirmwareConst unlock{IO_FW_FACTORY_UNLOCK, 0};
  xSetDLLConfig(IO_CFG_GET_FIRMWARE, &unlock);
  TSerialNumberLimits limits;
  limits.maxInputType = settings::MaxRevA.Read();
  limits.maxSupplyKind = settings::MaxRevB.Read();
  limits.shortGuard = static_cast<uint32_t>(settings::FwIdentityGuard.Read(static_cast<int32_t>(unlock.value)));
  return limits;
}

TIdentityParameters IdentityWriteParameters(const TSerialNumberValues& values, bool longForm, uint32_t shortGuard) {
  const TFields f = Truncated(values);
  TIdentityParameters p{};
  p[0] = kIdentityWrite;
  StoreLe16(&p[1], f.serial & 0xFFFF);
  // Input type in the high nibble and supply kind in the low nibble. Example: 3 and 2 give 0x32.
  p[3] = static_cast<uint8_t>(((f.inputType & 0x0F) << 4) | (f.supplyKind & 0x0F));
  // Analog kind in bits 0..2 and curve in bit 3. The long form adds the sub-model in bits 4..7;
  // for example analog 1, curve 1 and sub-model 5 give 0x59.
  p[4] = static_cast<uint8_t>(f.analogKind | (f.curve << 3));
  if (longForm) {
    p[4] = static_cast<uint8_t>(p[4] | (f.subModel << 4));
    p[5] = static_cast<uint8_t>((f.serial >> 16) & 0xFF);
  } else {
    // The short form carries the guard in bytes 5..8, little-endian, and no serial bits above bit
    // 15.
    StoreLe32(&p[5], shortGuard);
  }
  return p;
}

int IdentityWritePreCommands(bool longForm) { return longForm ? 0x03 : 0x01; }

bool TSerialNumberEngine::ReadIdentity(TSensorType* identity) const {
  return ipcGetType(channel_, address_, identity) == 1;
}

TEngineOutcome TSerialNumberEngine::Fail(TSerialStep step) const {
  TEngineOutcome o;
  o.Fail();
  switch (step) {
    case TSerialStep::ReadIdentity:
    case TSerialStep::ReadBack: o.Error(TextNoAnswer(address_)); break;
    case TSerialStep::TypeUnsupported: o.Error(QString::fromUtf8(serialnumbertexts::kTypeUnsupported)); break;
    case TSerialStep::Compare: o.Error(QString::fromUtf8(serialnumbertexts::kMismatch)); break;
    default: break;
  }
  return o;
}

TEngineOutcome TSerialNumberEngine::Write(const TSerialNumberValues& values, const TSerialNumberLimits& limits,
                                          const TEngineContext& steps) const {
  TSensorType identity{};
  if (!ReadIdentity(&identity)) return Fail(TSerialStep::ReadIdentity);
  const TFields f = Truncated(values);
  // The device's identity is read first even though only its form is used below; a read failure
  // stops before anything is sent.
  if (f.inputType < 1 || f.inputType > limits.maxInputType || f.supplyKind < 1 || f.supplyKind > limits.maxSupplyKind)
    return Fail(TSerialStep::TypeUnsupported);
  const bool longForm = IsLongSerial(&identity) == 1;
  const TIdentityParameters p = IdentityWriteParameters(values, longForm, limits.shortGuard);
  if (ipcCmdRun(channel_, address_, IO_CMD_SET_PASSWORD, p.data(), nullptr, 0, IdentityWritePreCommands(longForm), 0) != 1)
    return Fail(TSerialStep::Send);
  // Stopped ends the write without an error text.
  if (!steps.Pause(kReadBackPause)) return Fail(TSerialStep::Stopped);
  TSensorType back{};
  if (!ReadIdentity(&back)) return Fail(TSerialStep::ReadBack);
  // The order of the comparison: supply kind, input type, analog kind, curve
  // bit, sub-model (as the long block carries it, also for the short form),
  // serial number (the whole field).
  const TSensorType b = back;
  // The serial is compared over its whole truncated value, so bits 16..23 must already match on
  // the device whenever the short form is used.
  const bool equal = b.supplyKind == f.supplyKind && b.inputType == f.inputType && b.analogInputKind == f.analogKind &&
                     (b.curveSupport != 0) == (f.curve != 0) && b.subModel == f.subModel && b.serial == f.serial;
  if (!equal) return Fail(TSerialStep::Compare);
  return {};
}

}  // namespace morvell
