/*
 * Turns a transducer identity into the bytes of its identify answer and derives from model,
 * variant and program version the firmware properties the rest of the device reads: nominal
 * inputs, block sizes, setpoint layout and the scaling of frequency and analog words. ModelTraits
 * holds its own copy of the Identity, so a traits object reflects the identity it was made from.
 */
#include "devices/transducer/transducer_model.h"

#include <algorithm>
#include <cmath>

namespace morvell::sim::transducer {

// Bytes 0..1 hold the model high byte first, byte 3 packs input type over supply kind, and byte 4
// packs analog kind, the curve bit 0x08 and the sub-model. The serial goes out as high, low,
// middle: serial 0x123456 gives bytes 7..9 = 12 56 34.
Bytes Identity::answer() const {
  return Bytes{
      static_cast<uint8_t>(model >> 8),
      static_cast<uint8_t>(model & 0xFF),
      variant,
      static_cast<uint8_t>((inputType << 4) | (supplyKind & 0x0F)),
      static_cast<uint8_t>((analogKind & 0x07) | (curve ? 0x08 : 0) | (subModel << 4)),
      version,
      0,
      static_cast<uint8_t>((serial >> 16) & 0xFF),
      static_cast<uint8_t>(serial & 0xFF),
      static_cast<uint8_t>((serial >> 8) & 0xFF),
  };
}

// Each case is {phases, volts, amps}. Input type 5 and every unlisted type give 3 phases, 220 V, 5
// A.
Nominal ModelTraits::nominal() const {
  switch (id_.inputType) {
    case 1: return {3, 60, 1};
    case 2: return {2, 100, 1};
    case 3: return {3, 60, 5};
    case 4: return {2, 100, 5};
    case 5: return {3, 220, 5};
    case 6: return {1, 220, 20};
    default: return {3, 220, 5};  // unknown input boards still measure something
  }
}

// is() checks only variant and version, so variants 0x18 and 0x05 count here on any model.
size_t ModelTraits::timestampSize() const { return (is(0x18) || is(0x05, 20) || is0517()) ? 5 : 4; }

bool ModelTraits::wideSums() const { return is(0x18) || is(0x05) || is(0x17, 23) || is0517(); }

bool ModelTraits::centiwattSums() const { return is(0x18) || is(0x05, 20) || is0517(); }

// Variant 0x03 gives type 1, variants 0x04 and 0x17 give type 3, whatever the model. Every other
// variant has no setpoints.
int ModelTraits::setpointType() const {
  if (id_.variant == 0x03) return 1;
  if (id_.variant == 0x04 || id_.variant == 0x17) return 3;
  return 0;
}

std::vector<size_t> ModelTraits::setpointParts() const {
  switch (setpointType()) {
    case 1: return {2, 2, 2, 2, 2, 2, 2, 3, 3, 3};
    case 2: return {2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3};
    case 3: return {2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 8, 8};
    default: return {};
  }
}

// Example: type 3 gives 9×2 + 4×3 + 2×8 = 46 bytes and type 1 gives 7×2 + 3×3 = 23. Firmware
// without setpoints gives 0.
size_t ModelTraits::setpointSize() const {
  size_t n = 0;
  for (size_t p : setpointParts()) n += p;
  return n;
}

// Example at 50 Hz: 2457600 / 50 = 49152, and early 0x17 firmware gives 50000. Results are clamped
// to 16 bits, so millihertz above 65.535 Hz read 0xFFFF. Zero or negative input gives 0.
uint16_t ModelTraits::frequencyWord(double hz) const {
  if (hz <= 0) return 0;
  // Early 0x17 firmware counts millihertz; the others count periods of a 2.4576 MHz clock.
  const double word = (id_.variant == 0x17 && id_.version < 10) ? hz * 1000.0 : 2457600.0 / hz;
  return static_cast<uint16_t>(std::clamp(std::lround(word), 0L, 0xFFFFL));
}

// Variant 0x18 reaches 1600 only on model 0x4710; variant 0x04 reaches 1600 only from version 30.
double ModelTraits::samplingRate() const {
  if (is0517() || id_.variant == 0x06 || (id_.model == kModel4710 && id_.variant == 0x18)) return 1600;
  if (id_.variant == 0x05) return 3200;
  if (id_.variant == 0x04 && id_.version >= 30) return 1600;
  return 0;
}

bool ModelTraits::periodFrequency() const {
  switch (id_.variant) {
    case 0x00: case 0x03: case 0x04: case 0x05: case 0x06: case 0x17: case 0x18: case 0x21: return true;
    default: return false;
  }
}

// Example: 5 mA on a variant other than 0x17 gives 918.65, rounded to 919. Variant 0x17 reaches
// 3654 at full scale on either kind: 20 mA × 45.674 × 4 or 5 mA × 182.7 × 4. Negative currents
// clamp to 0.
uint16_t ModelTraits::analogWord(double mA) const {
  double word = 0;
  if (id_.variant == 0x17)
    word = id_.analogKind == 1 ? mA * 45.674 * 4 : mA * 182.7 * 4;
  else
    word = mA * 183.7308;
  return static_cast<uint16_t>(std::clamp(std::lround(word), 0L, 0xFFFFL));
}

}  // namespace morvell::sim::transducer
