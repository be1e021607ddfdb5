#pragma once
// The fault curves a transducer records: the instantaneous phase voltages and
// currents around a fault, in a store of 2184 blocks of 20 samples shared by
// up to eight buffers (command 34 reports how many). A sample is 12 bytes,
// six 16-bit words: voltage A, current A, voltage B, current B, voltage C,
// current C. In voltage A a marker sample has bit 14 unlike bit 15.
//
// Command 35 asks for a block of one buffer: bytes 0..1 the blocks the
// reader still has to read (the block is that many blocks before the end of
// the buffer, so a read of n blocks gets the last n of the buffer in order),
// byte 2 the first-block flag, byte 3 the buffer number.
//
// Command 37 answers 5 bytes (the short form: the first two): byte 1 bit 6
// another controller is reading, bit 7 recording stopped; byte 2 the buffer
// recording now, byte 3 the stopped buffers (bit k: buffer k), byte 4 unused.
// Command 36 resumes recording: bit 7 of byte 1 clears.
#include <array>
#include <cstdint>
#include <optional>

#include "devices/transducer/transducer_model.h"
#include "line/bytes.h"

namespace morvell::sim::transducer {

inline constexpr int kCurveStoreBlocks = 2184;
inline constexpr int kCurveBlockSamples = 20;
inline constexpr int kCurveMaxBuffers = 8;
inline constexpr int kCurveSamplesPerPeriod = 32;

// Bits of byte 1 of the state answer and the places of the extended bytes.
inline constexpr uint8_t kStateReadingBusy = 0x40, kStateRecordingStopped = 0x80;
inline constexpr size_t kStateCurrentBuffer = 2, kStateStoppedBuffers = 3;

// What the curves are drawn from: the identity's nominal values at the
// working point's load, and how the firmware counts the samples.
struct CurveScale {
  double voltagePeak = 0;  // raw units
  double currentPeak = 0;
};
CurveScale curveScale(const Identity& id, const Nominal& nominal, double load);

// Blocks of one buffer for a buffer count (0: one buffer over the store).
int curveBufferBlocks(int buffers);

class FaultCurves {
 public:
  // Command 34: byte 0 the buffer count, bytes 1..2 the records kept after
  // the fault; the rest zero. Command 45 writes them (same layout).
  std::array<uint8_t, 3>& settings() { return settings_; }
  const std::array<uint8_t, 3>& settings() const { return settings_; }
  Bytes settingsAnswer() const;

  int buffers() const { return settings_[0]; }
  int afterFault() const { return getU16(&settings_[1]); }
  // The sample of a buffer where its fault lies (its marker).
  int faultSample() const;

  // Command 35: the 240 bytes of the block, or nothing for a block or buffer
  // the store does not have.
  std::optional<Bytes> block(uint16_t blocksLeft, uint8_t buffer, const CurveScale& scale) const;
  // One sample of a buffer, 12 bytes.
  Bytes sample(int buffer, int index, const CurveScale& scale) const;

 private:
  std::array<uint8_t, 3> settings_{1, 40, 0};
};

}  // namespace morvell::sim::transducer
