/*
 * Reads the device's measuring checksum with command 3 and compares it with what the operator
 * typed. The read sends nine zero parameter bytes and expects a ten-byte answer. It takes the
 * little-endian 32-bit word at offset 6 as eight hex digits. The comparison trims the typed text
 * and upper-cases both sides, so case and surrounding spaces do not matter.
 */
#include "tools/hexchecksum.h"

#include "core/littleendian.h"
#include "core/messages.h"
#include "core/utf8text.h"
#include "io4710.h"
#include "tools/utilitytexts.h"

namespace morvell {
namespace {

constexpr int kReadChecksums = 3;
constexpr int kChecksumAnswer = 10;

}  // namespace

std::optional<QString> ReadMeasuringChecksum(int32_t channel, int address) {
  uint8_t parameters[9] = {};
  uint8_t answer[kChecksumAnswer] = {};
  // Only a return of 1 counts as an answer; anything else gives nothing.
  if (ipcCmdRun(channel, address, kReadChecksums, parameters, answer, kChecksumAnswer, 0, 0) != 1) return std::nullopt;
  return HexText(LoadLe32(answer + 6), 8);
}

THexChecksumOutcome CompareHexChecksum(int32_t channel, int address, const QString& typed) {
  THexChecksumOutcome outcome;
  const std::optional<QString> device = ReadMeasuringChecksum(channel, address);
  if (!device) {
    outcome.message = Utf8(utilitytexts::kNoData);
  } else if (typed.trimmed().toUpper() != device->toUpper()) {
    outcome.message = Utf8(utilitytexts::kDiffers);
  } else {
    outcome.result = 1;
  }
  return outcome;
}

}  // namespace morvell
