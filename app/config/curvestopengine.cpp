/*
 * The curve-stop engine holds the channel and address set by SetDevice, the last mask and the
 * device type. Reading a mask fills both; writing sends the mask and then reads it back to
 * compare. Clearing only zeroes the held mask after the device answers a type query. The buffer
 * settings go through the generic command call with helpers that build and parse its bytes.
 */
#include "config/curvestopengine.h"

#include "config/fieldranges.h"

#include <cmath>

#include "config/curvestoptexts.h"
#include "core/utf8text.h"

namespace morvell {
namespace {

// Pauses in milliseconds passed to the context's Pause between the activity text and the device
// request.
constexpr int kReadPauseMs = 200;
constexpr int kWritePauseMs = 200;
constexpr int kCheckPauseMs = 100;
constexpr uint8_t kKeptBit = 0x80;  // byte 0 bit 7: no box of the other variants

// The byte and bit of box i; nothing for box 16 of the other variants.
std::optional<std::pair<int, int>> BitOf(int box, bool variant18) {
  // Variant 0x18 uses the word bit by bit: box 9 is byte 1, bit 1.
  if (variant18) return std::pair{box / 8, box % 8};
  // Other variants: box 7 is byte 1, bit 0, box 14 is byte 1, bit 7, and box 15 gets no bit.
  if (box < 7) return std::pair{0, box};
  if (box < 15) return std::pair{1, box - 7};
  return std::nullopt;
}

}  // namespace

TCurveStopBoxes CurveStopBoxes(const TCurveStopMask& mask, bool variant18) {
  TCurveStopBoxes boxes{};
  // Boxes without a bit stay false.
  for (int i = 0; i < 16; ++i)
    if (const auto bit = BitOf(i, variant18)) boxes[i] = (mask[bit->first] >> bit->second) & 1;
  return boxes;
}

TCurveStopMask CurveStopMaskOf(const TCurveStopBoxes& boxes, bool variant18, const TCurveStopMask& read) {
  TCurveStopMask mask{};
  // Other variants copy bit 7 of byte 0 from the mask that was read; in variant 0x18 that bit is
  // box 7 and comes from the boxes.
  if (!variant18) mask[0] = read[0] & kKeptBit;
  for (int i = 0; i < 16; ++i)
    if (const auto bit = BitOf(i, variant18); bit && boxes[i])
      mask[bit->first] = static_cast<uint8_t>(mask[bit->first] | 1u << bit->second);
  return mask;
}

void TCurveStopEngine::SetDevice(io_handle_t channel, int address) {
  channel_ = channel;
  address_ = address;
}

TEngineOutcome TCurveStopEngine::ReadMask(const TEngineContext& steps) {
  steps.Show(Utf8(curvestoptexts::kReading));
  steps.Pause(kReadPauseMs);
  TCurveStopMask read{};
  TSensorType identity{};
  // Both queries must return 1; the fields are assigned only after both, so a failure leaves the
  // previous mask and type.
  if (ipcGetStopWriteCurveMask(channel_, address_, read.data()) != 1 ||
      ipcGetType(channel_, address_, &identity) != 1)
    return TEngineOutcome::Failure(Utf8(curvestoptexts::kMaskNotRead));
  mask_ = read;
  identity_ = identity;
  return {};
}

TEngineOutcome TCurveStopEngine::WriteMask(const TCurveStopMask& mask, const TEngineContext& steps) {
  steps.Show(Utf8(curvestoptexts::kWriting));
  // The write's return value is ignored; the read-back decides the outcome.
  ipcSetStopWriteCurveMask(channel_, address_, mask.data());
  steps.Pause(kWritePauseMs);
  steps.Show(Utf8(curvestoptexts::kChecking));
  steps.Pause(kCheckPauseMs);
  TCurveStopMask back{};
  if (ipcGetStopWriteCurveMask(channel_, address_, back.data()) != 1) return TEngineOutcome::Failure(Utf8(curvestoptexts::kMaskNotRead));
  // Once the read-back succeeds, the held mask becomes the one written even if the device differs;
  // a failed read-back leaves it unchanged.
  mask_ = mask;
  return back == mask ? TEngineOutcome{} : TEngineOutcome::Failure(Utf8(curvestoptexts::kReadDiffers));
}

TEngineOutcome TCurveStopEngine::ClearMask() {
  TSensorType identity{};
  if (ipcGetType(channel_, address_, &identity) != 1) return TEngineOutcome::Failure(Utf8(curvestoptexts::kMaskNotRead));
  // Only the held mask is zeroed; nothing is written to the device.
  mask_ = {0, 0};
  return {};
}

TEngineOutcome TCurveStopEngine::ReadBuffers(TCurveBuffers& buffers) {
  // Command 34 takes nine parameter bytes, all zero here.
  const uint8_t parameters[9] = {};
  uint8_t answer[kCurveBuffersReadAnswerSize] = {};
  if (ipcCmdRun(channel_, address_, kCommandCurveBuffersRead, parameters, answer, kCurveBuffersReadAnswerSize, 0,
                0) != 1)
    return TEngineOutcome::Failure(Utf8(curvestoptexts::kBuffersNotRead));
  buffers = ParseCurveBuffersAnswer(answer);
  return {};
}

TEngineOutcome TCurveStopEngine::WriteBuffers(double count, double recordsAfterFault, bool& resetRecords) {
  resetRecords = false;
  // Truncated as typed; the records are checked before they are cut to 16 bits.
  const auto n = static_cast<int64_t>(RangeField(std::trunc(count), 0, 255));
  const auto r = static_cast<int64_t>(RangeField(std::trunc(recordsAfterFault), 0, 0x7FFFFFFF));
  // A capacity failure also sets resetRecords so the caller can restore the records field.
  switch (CheckCurveBuffers(n, r)) {
    case TCurveBufferCheck::kBadCount:
      return TEngineOutcome::Failure(Utf8(curvestoptexts::kBadBufferCount));
    case TCurveBufferCheck::kTooManyRecords:
      resetRecords = true;
      return TEngineOutcome::Failure(Utf8(curvestoptexts::kTooManyRecords));
    case TCurveBufferCheck::kAccepted:
      break;
  }
  uint8_t parameters[9];
  // The records value is cut to 16 bits only after the check has accepted it.
  BuildCurveBuffersWrite(static_cast<uint8_t>(n), static_cast<uint16_t>(r), parameters);
  if (ipcCmdRun(channel_, address_, kCommandCurveBuffersWrite, parameters, nullptr, 0, kCurveBuffersWritePreFlags, 0) !=
      1)
    return TEngineOutcome::Failure(Utf8(curvestoptexts::kBuffersNotWritten));
  // Read back and compared, as every write.
  TCurveBuffers held;
  if (TEngineOutcome read = ReadBuffers(held); !read.ok) return read;
  // Records are compared in 16 bits, matching what was sent.
  if (held.count != n || held.recordsAfterFault != static_cast<uint16_t>(r)) return TEngineOutcome::Failure(Utf8(curvestoptexts::kReadDiffers));
  return {};
}

}  // namespace morvell
