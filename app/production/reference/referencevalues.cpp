/*
 * Takes the measured values out of the instruments' answer frames for six fixed layouts. Each
 * layout is a table of byte offsets and encodings, read from the frame's 0x02. Each of the three
 * phases occupies two equal halves. Current and the power group sit in the first half, while
 * voltage and the third value sit in the second. After the phases come the totals, an optional
 * frequency and two raw 16-bit words. The decoders are plain fixed-point conversions of
 * little-endian fields.
 */
#include "referencevalues.h"

#include <cmath>

#include "core/littleendian.h"

namespace morvell {
namespace {

// Which fixed-point scale voltage, current and the third value use: 2^-16 or 2^-20.
enum class TWordCode { W16, W20 };

struct TLayoutSpec {
  size_t half;           // bytes of each half of a phase
  TWordCode words;       // voltage, current and third value
  size_t powerAt;        // active power, first half
  size_t angleAt;        // 0: angle not set
  bool angleZero;        // the angle is set to 0
  size_t totalsAt;
  size_t frequencyAt;    // 0: frequency not set
  size_t wordsAt;
  size_t maxData;        // the largest data length of such an answer
};

// Offsets from the frame's first byte; a phase p starts at 2 * half * p.
constexpr size_t kVoltageAt = 0x54;  // second half
// Current uses the same offset as voltage but in the phase's first half.
constexpr size_t kCurrentAt = 0x54;  // first half
constexpr size_t kThirdAt = 0x5C;    // second half

// Layout F is returned by fall-through, as is any value not listed.
const TLayoutSpec& Spec(TReferenceLayout layout) {
  static const TLayoutSpec a{144, TWordCode::W16, 0x68, 0, false, 0x364, 0, 0x3A8, 936};
  static const TLayoutSpec b{144, TWordCode::W16, 0x68, 0x64, false, 0x364, 0x38C, 0x3A8, 936};
  static const TLayoutSpec c{152, TWordCode::W20, 0x70, 0, true, 0x394, 0, 0x40C, 1036};
  static const TLayoutSpec d{152, TWordCode::W20, 0x70, 0x6C, false, 0x394, 0x3DC, 0x40C, 2364};
  static const TLayoutSpec e{144, TWordCode::W20, 0x68, 0, true, 0x364, 0x38C, 0x3A8, 936};
  static const TLayoutSpec f{144, TWordCode::W20, 0x68, 0x64, false, 0x364, 0x38C, 0x3A8, 936};
  switch (layout) {
    case TReferenceLayout::A: return a;
    case TReferenceLayout::B: return b;
    case TReferenceLayout::C: return c;
    case TReferenceLayout::D: return d;
    case TReferenceLayout::E: return e;
    case TReferenceLayout::F: break;
  }
  return f;
}

// The fixed-point decoder chosen by the layout's word code.
double Word(TWordCode code, const uint8_t* p) { return code == TWordCode::W16 ? DecodeW16(p) : DecodeW20(p); }

}  // namespace

// The two words at wordsAt end the reachable fields. For layout A that is 0x3A8 + 4 = 940 bytes,
// which is its 936 data bytes plus the 4-byte head.
size_t ReferenceLayoutEnd(TReferenceLayout layout) { return Spec(layout).wordsAt + 4; }
size_t ReferenceLayoutMaxData(TReferenceLayout layout) { return Spec(layout).maxData; }

// The unsigned 32-bit value is scaled by 2^-16, so 0x00018000 gives 1.5.
double DecodeW16(const uint8_t* p) { return std::ldexp(static_cast<double>(LoadLe32(p)), -16); }
double DecodeW20(const uint8_t* p) { return std::ldexp(static_cast<double>(LoadLe32(p)), -20); }

// Eight bytes: a 16-bit word at 0 whose non-zero value makes the result negative, then the 32-bit
// value at 2 plus the 16-bit value at 6, scaled by 2^-16.
double DecodeP8(const uint8_t* p) {
  const double magnitude = std::ldexp(static_cast<double>(LoadLe32(p + 2)) + LoadLe16(p + 6), -16);
  return LoadLe16(p) != 0 ? -magnitude : magnitude;
}

// Bit 15 is the sign and the low 15 bits are the magnitude over 4096. 0x9000 gives -(0x1000 /
// 4096) = -1.0.
double DecodeF12(const uint8_t* p) {
  const uint16_t raw = LoadLe16(p);
  const double magnitude = std::ldexp(static_cast<double>(raw & 0x7FFF), -12);
  return (raw & 0x8000) ? -magnitude : magnitude;
}

// Bit 15 is the sign, bits 7 to 14 are whole units and bits 0 to 6 are 128ths. 0x0B40 gives 22 +
// 64/128 = 22.5.
double DecodeA7(const uint8_t* p) {
  const uint16_t raw = LoadLe16(p);
  const double magnitude = ((raw >> 7) & 0xFF) + (raw & 0x7F) / 128.0;
  return (raw & 0x8000) ? -magnitude : magnitude;
}

bool DecodeReferenceAnswer(const uint8_t* frame, size_t length, TReferenceLayout layout, TReferenceValues& values) {
  const TLayoutSpec& s = Spec(layout);
  // The length is checked before any field is written, so a short frame leaves every value as it
  // was.
  if (frame == nullptr || length < ReferenceLayoutEnd(layout)) return false;
  for (size_t p = 0; p < 3; ++p) {
    // With a 144-byte half, phase 1 starts at 288 and its second half at 432, so its voltage is
    // read at 432 + 0x54.
    const uint8_t* first = frame + 2 * s.half * p;
    const uint8_t* second = first + s.half;
    TReferencePhase& phase = values.phase[p];
    phase.voltage = Word(s.words, second + kVoltageAt);
    phase.current = Word(s.words, first + kCurrentAt);
    phase.third = Word(s.words, second + kThirdAt);
    phase.activePower = DecodeP8(first + s.powerAt);
    // The four further powers follow the active power in 8-byte steps, so the group spans powerAt
    // to powerAt + 39.
    for (size_t k = 0; k < 4; ++k) phase.powers[k] = DecodeP8(first + s.powerAt + 8 * (k + 1));
    // The factor sits right after the fifth P8 field, 40 bytes past powerAt.
    phase.factor = DecodeF12(first + s.powerAt + 8 * 5);
    if (s.angleAt != 0) phase.angle = DecodeA7(first + s.angleAt);
    // Layouts that zero the angle have no angle offset, so this only sets the angle to 0 and never
    // overwrites a decoded one.
    if (s.angleZero) phase.angle = 0;
  }
  for (size_t k = 0; k < 5; ++k) values.totals[k] = DecodeP8(frame + s.totalsAt + 8 * k);
  // The frequency uses the 2^-16 scale whatever the layout's word code.
  if (s.frequencyAt != 0) values.frequency = DecodeW16(frame + s.frequencyAt);
  // Both words are copied raw, without scaling.
  values.words[0] = LoadLe16(frame + s.wordsAt);
  values.words[1] = LoadLe16(frame + s.wordsAt + 2);
  return true;
}

}  // namespace morvell
