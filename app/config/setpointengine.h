// The classic setpoint block (46 bytes as the program sees it, whatever part
// of it the device's block type carries): read, the shown values and their
// codes, the write behind the setpoint password with its read-back. The
// response delays of the largest block type are edited on the block itself
// (DelaySeconds / SetDelaySeconds).
#pragma once

#include "core/enginecontext.h"
#include "io4710.h"

#include <QString>

#include <array>
#include <cstdint>

namespace morvell {

using TSetpointBlock = std::array<uint8_t, IO_SETPOINT_BLOCK_SIZE>;

inline constexpr int kSetpointOutputs = 4;
inline constexpr int kResponseDelays = 11;  // five quantities, six telesignal inputs
// Decimals the window shows of a quantity.
inline constexpr int kSetpointShownDecimals = 3;

// What the window shows and edits. Quantities are in A, V, W and mA; the
// engine takes them into the codes' range.
struct TSetpointValues {
  double maxCurrent = 0, maxVoltage = 0, minVoltage = 0, powerActive = 0, powerReactive = 0;
  double analog1Max = 0, analog1Min = 0, analog2Max = 0, analog2Min = 0;
  struct TOutput {
    uint8_t maskA = 0;     // bits 0..6 shown; bit 7 is kept as read
    uint8_t maskB = 0;
    double holdTime = 0;   // s, taken into 0..255
  };
  std::array<TOutput, kSetpointOutputs> outputs{};
};

// True when two quantities look the same with the shown decimals.
bool SameAsShown(double value, double was);

// The response delays: byte = whole eighths of a second, the seconds taken
// into 0..31.875 first; a typed value rounded down to a multiple of 0.125 s.
double DelaySeconds(uint8_t code);
uint8_t DelayCode(double seconds);
double DelayRoundedDown(double seconds);
// Block offsets of the eleven delays: bytes 30..34 and 40..45.
int DelayOffset(int index);

// The steps a read or write can fail at; each gives its own message.
enum class TSetpointStep { Read, Write, ReadBack, Compare, Stopped };

class TSetpointEngine {
 public:
  void SetDevice(io_handle_t channel, int address, const TSensorType& identity);
  const TSensorType& Identity() const { return identity_; }

  // Reads the block; the block in memory changes only when the read succeeded.
  TEngineOutcome Read(const TEngineContext& steps);
  TSetpointValues Values() const;
  // Takes the values into the block (bits and bytes not shown stay as read)
  // and returns them as kept: a quantity beyond its code's range becomes the
  // nearest code, a hold time the nearest of 0..255; a quantity that still
  // shows as read keeps its code.
  TSetpointValues Take(const TSetpointValues& values);
  // Take, then writes with the setpoint password at the write pause, waits,
  // reads back and compares the bytes the block type carries.
  TEngineOutcome Write(const TSetpointValues& values, uint32_t password, const TEngineContext& steps);

  const TSetpointBlock& Block() const { return block_; }
  TSetpointBlock& Block() { return block_; }

 private:
  TEngineOutcome Fail(TSetpointStep step) const;

  io_handle_t channel_ = -1;
  int address_ = -1;
  TSensorType identity_{};
  TSetpointBlock block_{};
};

}  // namespace morvell
