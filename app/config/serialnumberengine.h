// Writing a transducer's serial number and type (command 4 with 0xA0 in byte
// 0) and verifying it field by field against the identity read back. The
// short form goes behind the write enable with a guard value; the long form,
// for long-serial firmware, behind the write enable and the factory unlock
// and carries the hardware sub-model and the serial number's bits 16..23.
#pragma once

#include "core/enginecontext.h"
#include "io4710.h"

#include <QString>

#include <array>
#include <cstdint>

namespace morvell {

// The fields as typed; the engine truncates them toward zero.
struct TSerialNumberValues {
  double serial = 0;      // 0..0xFFFFFF (the nearer limit outside)
  double inputType = 0;   // model number
  double supplyKind = 0;  // revision number
  int analogKind = 0;     // 0: 5 mA, 1: 20 mA
  bool curve = false;     // hardware curve support
  double subModel = 0;    // 0..15 (the nearer limit outside)
};

// The fields shown for an identity.
TSerialNumberValues SerialNumberValuesOf(const TSensorType& identity);

// Where the type is checked and what guards the short form.
struct TSerialNumberLimits {
  int maxInputType = 7;    // setting "MaxRevA"
  int maxSupplyKind = 3;   // setting "MaxRevB"
  uint32_t shortGuard = 0;  // setting "FwIdentityGuard"
};
// From the settings; the guard defaults to the library's factory unlock word.
TSerialNumberLimits SerialNumberLimitsFromSettings();

using TIdentityParameters = std::array<uint8_t, 9>;
// The 9 parameter bytes of command 4 for the form.
TIdentityParameters IdentityWriteParameters(const TSerialNumberValues& values, bool longForm, uint32_t shortGuard);
// Its pre-commands: 0x01 short, 0x03 long.
int IdentityWritePreCommands(bool longForm);

// The steps a write can fail at; each gives its own message (a failed send none).
enum class TSerialStep { ReadIdentity, TypeUnsupported, Send, ReadBack, Compare, Stopped };

class TSerialNumberEngine {
 public:
  void SetDevice(io_handle_t channel, int address) {
    channel_ = channel;
    address_ = address;
  }
  // Reads the identity the window opens with.
  bool ReadIdentity(TSensorType* identity) const;
  // Reads the identity, checks the type, writes in the identity's form,
  // waits, reads the identity again and compares; stops at the first step
  // that fails.
  TEngineOutcome Write(const TSerialNumberValues& values, const TSerialNumberLimits& limits,
                       const TEngineContext& steps) const;

 private:
  TEngineOutcome Fail(TSerialStep step) const;

  io_handle_t channel_ = -1;
  int address_ = -1;
};

}  // namespace morvell
