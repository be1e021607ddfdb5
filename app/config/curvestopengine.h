// The curve-stop window's engine: the curve stop mask (commands 40 and 39
// through the library) with the meaning of its sixteen boxes by the device's
// variant, and the curve buffer settings (commands 34 and 45). Each
// operation hands back its outcome: at most one error.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

#include "core/enginecontext.h"
#include "curvebuffers.h"
#include "io4710.h"

namespace morvell {

using TCurveStopMask = std::array<uint8_t, 2>;
using TCurveStopBoxes = std::array<bool, 16>;

// Box i (0-based) as a bit of the mask: variant 0x18 bit i of the word;
// the others bits 0-6 of byte 0 for boxes 1-7, byte 1 for boxes 8-15, and
// no bit for box 16 (bit 7 of byte 0 is kept as read).
TCurveStopBoxes CurveStopBoxes(const TCurveStopMask& mask, bool variant18);
TCurveStopMask CurveStopMaskOf(const TCurveStopBoxes& boxes, bool variant18, const TCurveStopMask& read);

class TCurveStopEngine {
 public:
  void SetDevice(io_handle_t channel, int address);
  io_handle_t Channel() const { return channel_; }
  int Address() const { return address_; }

  // The mask read (200 ms after the activity text), then the device's type
  // for the labels. Succeeds when both were read; else the "not read" text,
  // and the mask and type stay as they were: the boxes are never filled from
  // a type that could not be read.
  TEngineOutcome ReadMask(const TEngineContext& steps);
  // Writes the mask, reads it back and compares: succeeds when equal, "Чтение
  // не адекватно записи" when different, the "not read" text when the
  // read-back failed. The write's own result is not looked at: the read-back
  // tells.
  TEngineOutcome WriteMask(const TCurveStopMask& mask, const TEngineContext& steps);

  const TCurveStopMask& Mask() const { return mask_; }
  void SetMask(const TCurveStopMask& mask) { mask_ = mask; }
  // Both bytes 0, the device not written; the type is asked again, as a
  // read does, and without it ("not read") the mask stays.
  TEngineOutcome ClearMask();
  // The type of the last successful read; none before it.
  const std::optional<TSensorType>& Identity() const { return identity_; }
  bool Variant18() const { return identity_ && identity_->variant == 0x18; }

  // Command 34.
  TEngineOutcome ReadBuffers(TCurveBuffers& buffers);
  // Checks the values as typed, then command 45, read back with command 34
  // and compared: succeeds when the device holds them; the capacity check's
  // text (`resetRecords` set: the records field goes back to 1).
  TEngineOutcome WriteBuffers(double count, double recordsAfterFault, bool& resetRecords);

 private:
  io_handle_t channel_ = IO4710_NO_CHANNEL;
  int address_ = 0;
  TCurveStopMask mask_{};
  std::optional<TSensorType> identity_;
};

}  // namespace morvell
