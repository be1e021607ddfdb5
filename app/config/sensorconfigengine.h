// The transducer's configuration block (9 bytes) and power-slice block
// (3 bytes): read, edit, write, read back and compare. The model group of the
// device decides which bytes mean something, the write selector and whether
// the slice block is used at all; bytes a group does not show go back to the
// device as they were read. The blocks live as long as the engine.
#pragma once

#include "core/enginecontext.h"
#include "io4710.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace morvell {

enum class TConfigGroup {
  Variant06,         // contact-bounce time only
  Variant18,         // setpoint and telesignal masks, bounce time, periods, slices
  Variant05Or517,    // as variant 0x18 without reading or writing the slices
  Other,             // event masks, periods, slices
};

TConfigGroup ConfigGroupOf(const TSensorType& identity);
// The selector stored in byte 0 of a written block.
uint8_t WriteSelectorOf(TConfigGroup group);
// True when the power-slice block is read and written.
bool UsesSliceBlock(TConfigGroup group);

// What the window shows and edits. Numbers are as typed; the engine takes
// them into 0..255 (truncated, the nearer limit outside).
struct TSensorConfigValues {
  uint16_t setpointMask = 0;   // bit k-1: setpoint k recorded
  uint8_t eventMask1 = 0;      // bits 0..6 (bit 7 is never taken from here)
  uint8_t eventMask2 = 0;
  double fixPeriod = 0;        // minutes
  double powerPeriod = 0;      // minutes
  uint8_t telesignalMask = 0;  // bit k-1: telesignal input k
  double contactNoise = 0;     // 1/256 s
  int powerKindIndex = -1;     // list index (kind - 1); -1: none chosen
  double sliceInterval = 0;    // minutes
};

// The steps a read or write can fail at; each gives its own message.
enum class TConfigStep { ReadConfig, ReadSlices, NoPowerKind, WriteConfig, WriteSlices, ReadBack, Compare, Stopped };

class TSensorConfigEngine {
 public:
  using TConfigBlock = std::array<uint8_t, IO_CONFIG_SIZE>;
  using TSliceBlock = std::array<uint8_t, IO_FRAMES_SIZE>;

  // The device the next Read and Write talk to.
  void SetDevice(io_handle_t channel, int address, const TSensorType& identity);
  TConfigGroup Group() const { return group_; }
  // SetDevice with the identity (read first when not known: the device's
  // no-answer text when it does not come), then Read.
  TEngineOutcome Open(io_handle_t channel, int address, const std::optional<TSensorType>& identity,
                      const TEngineContext& steps);

  // Reads the configuration block and, where the group uses it, the slice
  // block. The blocks change only by calls that succeeded.
  TEngineOutcome Read(const TEngineContext& steps);
  // The blocks as the window shows them (slice interval from both bytes).
  TSensorConfigValues Values() const;
  // Takes the values into the blocks as the group writes them, writes, waits,
  // reads back and compares (byte 0 of the configuration block left out).
  // Stops at the first step that fails; with the slice block in use and no
  // power kind chosen nothing is written or changed.
  TEngineOutcome Write(const TSensorConfigValues& values, const TEngineContext& steps);

  const TConfigBlock& ConfigBlock() const { return config_; }
  const TSliceBlock& SliceBlock() const { return slices_; }

 private:
  TEngineOutcome Fail(TConfigStep step) const;
  void Take(const TSensorConfigValues& values);

  io_handle_t channel_ = -1;
  int address_ = -1;
  TConfigGroup group_ = TConfigGroup::Other;
  TConfigBlock config_{};
  TSliceBlock slices_{};
};

}  // namespace morvell
