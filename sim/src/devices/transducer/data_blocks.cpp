/*
 * Encodes a data snapshot into the answer to a data read. The mask's bits are walked lowest first,
 * and each selected block is appended in that order. Every block is then padded or cut to
 * blockSize, so its offset depends only on the mask and the model. The helpers scale physical
 * values into fixed-point words clamped to the range of the field.
 */
#include "devices/transducer/data_blocks.h"

#include <algorithm>
#include <cmath>

namespace morvell::sim::transducer {
namespace {

// Rounds, then clamps to 0..65535.
uint16_t unsignedWord(double v) { return static_cast<uint16_t>(std::clamp(std::lround(v), 0L, 0xFFFFL)); }
// Clamps to -32768..32767 and keeps the two's-complement bits: -12.3 W at ×10 is -123, which
// becomes 0xFF85.
uint16_t signedWord(double v) {
  return static_cast<uint16_t>(static_cast<int16_t>(std::clamp(std::lround(v), -0x8000L, 0x7FFFL)));
}
int32_t signed24(double v) { return static_cast<int32_t>(std::clamp(std::lround(v), -0x800000L, 0x7FFFFFL)); }
uint32_t counter(double v) { return static_cast<uint32_t>(std::fmod(std::max(v, 0.0), 4294967296.0)); }

// Averages only the phases with a positive voltage; with none, both words are zero. Phases at 230
// V/5 A, 0 V and 220 V/3 A give 4 A → 4000 mA and 225 V → 2250 in 0.1 V.
void appendMeans(Bytes& out, const std::array<PhaseValues, 3>& phases) {
  double i = 0, u = 0;
  int n = 0;
  for (const auto& p : phases)
    if (p.voltage > 0) {
      i += p.current;
      u += p.voltage;
      ++n;
    }
  putU16(out, n ? unsignedWord(i / n * 1000) : 0);
  putU16(out, n ? unsignedWord(u / n * 10) : 0);
}

// Line voltages, zero-sequence current and voltage of a set of phases.
void appendZeroData(Bytes& out, const std::array<PhaseValues, 3>& p) {
  // Each line voltage is √3 times the mean of its two phase voltages, in 0.1 V: 230 V and 230 V
  // give about 398.4 V, which is 3984.
  constexpr double kRoot3 = 1.7320508075688772;
  putU16(out, unsignedWord((p[0].voltage + p[1].voltage) / 2 * kRoot3 * 10));
  putU16(out, unsignedWord((p[1].voltage + p[2].voltage) / 2 * kRoot3 * 10));
  putU16(out, unsignedWord((p[2].voltage + p[0].voltage) / 2 * kRoot3 * 10));
  const double iMax = std::max({p[0].current, p[1].current, p[2].current});
  const double iMin = std::min({p[0].current, p[1].current, p[2].current});
  const double uMax = std::max({p[0].voltage, p[1].voltage, p[2].voltage});
  const double uMin = std::min({p[0].voltage, p[1].voltage, p[2].voltage});
  // The zero-sequence values are a third of the spread between the largest and the smallest phase:
  // currents of 5, 3 and 2 A give 1 A, which is 1000.
  putU16(out, unsignedWord((iMax - iMin) / 3 * 1000));
  putU16(out, unsignedWord((uMax - uMin) / 3 * 10));
}

// Gives P/S × 1000 with the sign of P, and 0 when S is zero: P = 300 and Q = 400 give 600.
int16_t powerFactor(double p, double q) {
  const double s = std::hypot(p, q);
  return static_cast<int16_t>(s > 0 ? std::lround(p / s * 1000) : 0);
}

}  // namespace

void appendPhase(Bytes& out, const PhaseValues& v) {
  putU16(out, unsignedWord(v.current * 1000));
  putU16(out, unsignedWord(v.voltage * 10));
  putU16(out, signedWord(v.active * 10));
  putU16(out, signedWord(v.reactive * 10));
}

// Timestamp, Setpoints and Sums take their size from the model. An unknown bit is 0, so it adds no
// bytes.
size_t blockSize(uint32_t bit, const ModelTraits& traits) {
  switch (bit) {
    case mask::PhaseA: case mask::PhaseB: case mask::PhaseC:
    case mask::IntegratedA: case mask::IntegratedB: case mask::IntegratedC: return 8;
    case mask::Energies: return 24;
    case mask::Status: return 10;
    case mask::Fixed: return 44;
    case mask::Analog2: return 2;
    case mask::Timestamp: return traits.timestampSize();
    case mask::Processors: return 2;
    case mask::Setpoints: return traits.setpointSize();
    case mask::Sums: return traits.wideSums() ? 6 : 4;
    case mask::SecondFix: return 4;
    case mask::ZeroData: case mask::IntegratedZero: return 10;
    case mask::Means: case mask::IntegratedMeans: return 4;
    case mask::PowerFactors: return 8;
    default: return 0;
  }
}

Bytes readData(uint32_t m, const DataSnapshot& s, const ModelTraits& traits) {
  // An empty mask reads the first phase block: requests that only clear a
  // register still get their eight bytes.
  if ((m & ((mask::Last << 1) - 1)) == 0) m |= mask::PhaseA;
  Bytes out;
  // Blocks always follow bit order, whatever order the caller set the bits in.
  for (uint32_t bit = 1; bit <= mask::Last; bit <<= 1) {
    if (!(m & bit)) continue;
    // Remembered so the block can be padded or cut to its fixed size after the switch.
    const size_t before = out.size();
    switch (bit) {
      case mask::PhaseA: appendPhase(out, s.instant[0]); break;
      case mask::PhaseB: appendPhase(out, s.instant[1]); break;
      case mask::PhaseC: appendPhase(out, s.instant[2]); break;
      case mask::IntegratedA: appendPhase(out, s.integrated[0]); break;
      case mask::IntegratedB: appendPhase(out, s.integrated[1]); break;
      case mask::IntegratedC: appendPhase(out, s.integrated[2]); break;
      case mask::Energies:
        for (double e : {s.energies.activeConsumed, s.energies.activeReturned, s.energies.reactiveInductive,
                         s.energies.reactiveCapacitive, s.energies.pulses1, s.energies.pulses2})
          putU32(out, counter(e * 10));  // counters count 0.1 Wh (varh)
        break;
      // 2 + 1 + 1 + 2 + 1 + 2 + 1 = 10 bytes: frequency word, telecontrol, telesignal, setpoints
      // word, latch, first analog word, error byte.
      case mask::Status:
        putU16(out, s.frequencyWord);
        out.push_back(s.status.telecontrol);
        out.push_back(s.status.telesignal);
        putU16(out, s.status.activeSetpoints);
        out.push_back(s.status.telecontrolLatch);
        putU16(out, s.analogWords[0]);
        out.push_back(s.status.errorByte);
        break;
      case mask::Fixed:
        putU32(out, s.fixed.time);
        for (const auto& p : s.fixed.phases) appendPhase(out, p);
        for (uint32_t e : s.fixed.energies) putU32(out, e);
        break;
      case mask::Analog2: putU16(out, s.analogWords[1]); break;
      case mask::Timestamp:
        putU32(out, s.stamp);
        // The fraction byte is written only on models whose timestamp is 5 bytes.
        if (traits.timestampSize() == 5) out.push_back(s.fraction);
        break;
      case mask::Processors: out.insert(out.end(), s.status.processors.begin(), s.status.processors.end()); break;
      case mask::Setpoints: {
        // The model's setpoint size wins: a shorter snapshot is zero-padded and a longer one cut.
        Bytes block = s.setpoints;
        block.resize(traits.setpointSize(), 0);
        out.insert(out.end(), block.begin(), block.end());
        break;
      }
      case mask::Sums: {
        double p = 0, q = 0;
        for (const auto& v : s.instant) {
          p += v.active;
          q += v.reactive;
        }
        // Sums of all three instantaneous phases in 0.01 W or 0.1 W. At 0.1 W a total of 4000 W is
        // 40000, which the 16-bit form clamps to 32767 and the 24-bit form keeps.
        const double perWatt = traits.centiwattSums() ? 100 : 10;
        if (traits.wideSums()) {
          putU24(out, signed24(p * perWatt));
          putU24(out, signed24(q * perWatt));
        } else {
          putU16(out, signedWord(p * perWatt));
          putU16(out, signedWord(q * perWatt));
        }
        break;
      }
      case mask::SecondFix:
        putU16(out, s.fixed.frequencyWord);
        out.push_back(s.fixed.telecontrol);
        out.push_back(s.fixed.telesignal);
        break;
      case mask::ZeroData: appendZeroData(out, s.instant); break;
      case mask::IntegratedZero: appendZeroData(out, s.integrated); break;
      case mask::Means: appendMeans(out, s.instant); break;
      case mask::IntegratedMeans: appendMeans(out, s.integrated); break;
      // Three per-phase factors, then one for the summed P and Q, giving 8 bytes.
      case mask::PowerFactors: {
        double p = 0, q = 0;
        for (const auto& v : s.instant) {
          putU16(out, static_cast<uint16_t>(powerFactor(v.active, v.reactive)));
          p += v.active;
          q += v.reactive;
        }
        putU16(out, static_cast<uint16_t>(powerFactor(p, q)));
        break;
      }
      default: break;
    }
    // Pads short blocks with zeros and cuts long ones, which keeps the offsets of later blocks
    // fixed.
    out.resize(before + blockSize(bit, traits), 0);
  }
  return out;
}

}  // namespace morvell::sim::transducer
