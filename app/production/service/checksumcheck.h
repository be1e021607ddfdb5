// TCheckCalcCRC: is the measuring part of a device's program the released
// one? The device's checksum (command 3, answer bytes 6..9) against the
// expected checksum of its kind, both as 8 upper-case hex digits.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

#include "io4710.h"

namespace morvell {

// The expected checksum of a device kind (the library's firmware table, set
// from the settings), or none for a kind without one. Of the kinds that
// match, the later wins: model 05 from version 20, model 06, the RK3758 from
// version 8, model 517.
std::optional<uint32_t> ExpectedChecksum(int32_t kind, const TDeviceType& identity);

class TCheckCalcCRC {
 public:
  enum TCode { kOk = 0, kNoType = 1, kUnsupported = 2, kNoData = 3, kWrong = 4 };

  TCheckCalcCRC(int32_t channel, int address) : channel_(channel), address_(address) {}

  // The check; returns the code.
  int Run();
  int Code() const { return code_; }
  bool Passed() const { return code_ == kOk || code_ == kUnsupported; }
  QString Text() const;

 private:
  int32_t channel_;
  int address_;
  int code_ = kNoType;
};

}  // namespace morvell
