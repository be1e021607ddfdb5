/*
 * Turns a stand state into the data of an Energomonitor answer. place() gives each layout's
 * offsets, the encoders turn one value into its field bytes, and energomonitorData() fills a
 * zeroed frame phase by phase, then writes the three-phase totals and the frequency. Offsets count
 * from the frame's sync byte, so the buffer holds four header bytes, which are cut off before
 * returning.
 */
#include "instruments/energomonitor_values.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace morvell::sim {
namespace {

// Where one layout puts its fields; the per-phase offsets are added to the start of the phase's
// half.
struct LayoutPlace {
  // Size of each half; phase p's first half starts at 2 * half * p.
  size_t half;
  bool w20;             // voltage, current and third value in W20 (else W16)
  size_t power;         // active power, first half; four further powers and the factor follow
  size_t angle;         // A7 in the first half; 0: not sent
  size_t totals;        // five P8
  size_t frequency;     // W16; 0: not sent
  size_t words;         // two u16
};

// Layout F falls through to the default return, which is its own place.
LayoutPlace place(EnergomonitorLayout layout) {
  switch (layout) {
    case EnergomonitorLayout::A: return {144, false, 0x68, 0, 0x364, 0, 0x3A8};
    case EnergomonitorLayout::B: return {144, false, 0x68, 0x64, 0x364, 0x38C, 0x3A8};
    case EnergomonitorLayout::C: return {152, true, 0x70, 0, 0x394, 0, 0x40C};
    case EnergomonitorLayout::D: return {152, true, 0x70, 0x6C, 0x394, 0x3DC, 0x40C};
    case EnergomonitorLayout::E: return {144, true, 0x68, 0, 0x364, 0x38C, 0x3A8};
    case EnergomonitorLayout::F: break;
  }
  return {144, true, 0x68, 0x64, 0x364, 0x38C, 0x3A8};
}

// Clamps negatives to zero and scales by 2^shift with rounding; 1.5 with shift 16 gives 98304.
uint32_t unsignedScaled(double v, int shift) {
  const double scaled = std::round(std::ldexp(std::max(v, 0.0), shift));
  // Values too large for 32 bits, and NaN, give all ones.
  if (!(scaled < 4294967296.0)) return 0xFFFFFFFFu;
  return static_cast<uint32_t>(scaled);
}

Bytes le16(uint32_t v) {
  Bytes b;
  putU16(b, static_cast<uint16_t>(v));
  return b;
}

// Copies one field into the frame at a frame offset.
void place(Bytes& frame, size_t at, const Bytes& field) { std::copy(field.begin(), field.end(), frame.begin() + static_cast<std::ptrdiff_t>(at)); }

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// The angle as the instrument shows it: -180 < angle <= 180.
double normalised(double degrees) {
  // fmod keeps the sign of its input, so -190 comes out as 170, and 540 as 180.
  double a = std::fmod(degrees, 360.0);
  if (a > 180) a -= 360;
  if (a <= -180) a += 360;
  return a;
}

}  // namespace

// Unsigned 16.16 fixed point, little-endian: 1.5 gives 00 80 01 00.
Bytes encodeW16(double v) {
  Bytes b;
  putU32(b, unsignedScaled(v, 16));
  return b;
}

// Twelve integer bits and twenty fraction bits, so values at or above 4096 saturate.
Bytes encodeW20(double v) {
  Bytes b;
  putU32(b, unsignedScaled(v, 20));
  return b;
}

Bytes encodeP8(double v) {
  // Sign word, then the magnitude in 1/65536 as a u32 and a u16 that adds to it.
  const double magnitude = std::round(std::ldexp(std::fabs(v), 16));
  const double high = std::min(magnitude, 4294967295.0);
  // The u16 only carries a magnitude beyond the u32's range, and is capped: 65537 gives high
  // 4294967295 and rest 65537, capped to 65535.
  const double rest = std::min(magnitude - high, 65535.0);
  // A sign word of 1 marks a negative value; minus zero, and anything that rounds to zero, keeps
  // 0.
  Bytes b = le16(std::signbit(v) && magnitude != 0 ? 1 : 0);
  putU32(b, static_cast<uint32_t>(high));
  putU16(b, static_cast<uint16_t>(rest));
  return b;
}

// Sign bit 15 and magnitude in 1/4096, capped at 32767: 0.5 gives 00 08 and -0.5 gives 00 88.
Bytes encodeF12(double v) {
  const double magnitude = std::min(std::round(std::ldexp(std::fabs(v), 12)), 32767.0);
  return le16(static_cast<uint32_t>(magnitude) | (std::signbit(v) && magnitude != 0 ? 0x8000u : 0u));
}

Bytes encodeA7(double v) {
  // The magnitude is capped at 32767, just below 256 degrees, so the sign bit stays free.
  const double magnitude = std::min(std::round(std::fabs(v) * 128.0), 255.0 * 128 + 127);
  const uint32_t raw = static_cast<uint32_t>(magnitude);  // whole degrees in bits 7-14, 1/128 below
  // -30.5 gives 30 * 128 + 64 = 3904 = 0x0F40, and with the sign 0x8F40, sent as 40 8F.
  return le16(raw | (std::signbit(v) && magnitude != 0 ? 0x8000u : 0u));
}

// The two words end the fields; the four header bytes are not data.
size_t energomonitorLayoutData(EnergomonitorLayout layout) { return place(layout).words + 4 - 4; }

// Writes only the fields the layout has; every other byte up to dataLength stays zero.
Bytes energomonitorData(EnergomonitorLayout layout, const StandState& stand, size_t dataLength) {
  const LayoutPlace at = place(layout);
  // A dataLength shorter than the layout's fields is raised to fit them.
  Bytes frame(4 + std::max(dataLength, energomonitorLayoutData(layout)), 0);
  // Voltage and current use the layout's word format; frequency is always W16.
  auto word = [&](double v) { return at.w20 ? encodeW20(v) : encodeW16(v); };
  double totalP = 0, totalQ = 0, totalS = 0;
  for (size_t p = 0; p < 3; ++p) {
    const StandPhase& ph = stand.phases[p];
    // Apparent power per phase; the phase angle in degrees splits it into active and reactive
    // power.
    const double s = ph.voltage * ph.current;
    const double active = s * std::cos(radians(ph.angle));
    const double reactive = s * std::sin(radians(ph.angle));
    totalP += active;
    totalQ += reactive;
    totalS += s;
    // The current and the power fields go in the first half, the voltages in the second.
    const size_t first = 2 * at.half * p, second = first + at.half;
    place(frame, second + 0x54, word(ph.voltage));
    place(frame, first + 0x54, word(ph.current));
    // The phase voltage times the square root of three, for a phase-to-phase value.
    place(frame, second + 0x5C, word(ph.voltage * std::numbers::sqrt3));
    place(frame, first + at.power, encodeP8(active));
    place(frame, first + at.power + 8, encodeP8(reactive));
    place(frame, first + at.power + 16, encodeP8(s));
    // A phase with no apparent power reports a factor of 0 instead of dividing by zero.
    place(frame, first + at.power + 40, encodeF12(s == 0 ? 0 : active / s));
    // Layouts with an angle offset of 0 send no angle.
    if (at.angle != 0) place(frame, first + at.angle, encodeA7(normalised(ph.angle)));
  }
  // The totals sum the three phases, including the apparent powers.
  place(frame, at.totals, encodeP8(totalP));
  place(frame, at.totals + 8, encodeP8(totalQ));
  place(frame, at.totals + 16, encodeP8(totalS));
  if (at.frequency != 0) place(frame, at.frequency, encodeW16(stand.frequency));
  // Drops the four header bytes, so the result starts at frame offset 4.
  return Bytes(frame.begin() + 4, frame.end());
}

}  // namespace morvell::sim
