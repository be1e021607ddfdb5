// The firmware checksum comparison: a checksum typed by the operator against
// the checksum of the measuring part of the device's program (command 3,
// answer bytes 6..9, as eight hex digits), both in upper case.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace morvell {

// The measuring part's checksum as eight upper-case hex digits; nothing when
// the device does not answer.
std::optional<QString> ReadMeasuringChecksum(int32_t channel, int address);

struct THexChecksumOutcome {
  int result = 0;   // 1: the typed checksum is the device's
  QString message;  // what to show when it is not
};

THexChecksumOutcome CompareHexChecksum(int32_t channel, int address, const QString& typed);

}  // namespace morvell
