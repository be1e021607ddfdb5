// The preparation steps of the adjustment workplace as device sequences:
// the address from the broadcast address, the start coefficients (an
// adjusted block saved to a file before it is replaced), the delivery
// passwords replaced by 0, the setpoints and telecontrol records zeroed,
// one tariff, the clock, the journals and the default configuration. Each
// runs on a worker, waits through the given pauses and hands back whether
// it passed and the message to show (empty: none).
#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

#include "production/coefficients/coefficientblock.h"
#include "core/enginecontext.h"
#include "io4710.h"

namespace morvell {

struct TBuildStepOutcome {
  bool ok = true;
  QString message;  // shown as an error when not empty
};

// The password a transducer leaves the factory with: the library's firmware
// constant for model 517 and variants 0x05, 0x06, 0x18, the other one for the rest.
uint32_t DeliveryPassword(const TSensorType& identity);
// Whether the device tunes its phases (a non-zero sampling rate).
bool HasPhaseTuning(const TSensorType& identity);
// The telecontrol records the setpoint step zeroes: 3 for model 517, 4 for
// models 05 and 06, else 8; 0 for a model that keeps the classic setpoint block.
int ZeroedTelecontrolRecords(const TSensorType& identity);

// "K_<serial>_<yyyyMMdd_hhmmss>.s" in the working directory.
QString SavedCoefficientFileName(uint32_t serial, const QDateTime& when);

class TSensorBuildSteps {
 public:
  TSensorBuildSteps(int32_t channel, TEngineContext steps) : channel_(channel), steps_(std::move(steps)) {}

  // The identity, or none without an answer.
  std::optional<TSensorType> ReadIdentity(int address) const;
  // The device at the broadcast address takes `address`.
  bool ChangeAddress(int address) const;

  // Writes the start block of the identity read afresh, reads it back into
  // `restore` and compares; `fresh` takes the start block. A block on the
  // device that is not all zero and differs from the start block is first
  // saved to a file (its name in the adjustment log).
  TBuildStepOutcome StartCoefficients(int address, TCoefficientBlock& fresh, TCoefficientBlock& restore,
                                      TSensorType& identity) const;
  TBuildStepOutcome Passwords(int address, const TSensorType& identity) const;
  TBuildStepOutcome Setpoints(int address, const TSensorType& identity) const;
  TBuildStepOutcome OneTariff(int address) const;
  TBuildStepOutcome Clock(int address, const TSensorType& identity) const;
  TBuildStepOutcome Journals(int address, const TSensorType& identity) const;
  TBuildStepOutcome DefaultConfig(int address, const TSensorType& identity) const;
  // The firmware checksum check's code (0 same, 2 none expected, else failed).
  int Checksum(int address) const;

 private:
  bool Pause(int ms) const { return steps_.Pause(ms); }
  TBuildStepOutcome RecordSetpoints(int address, const TSensorType& identity) const;
  TBuildStepOutcome BlockSetpoints(int address, const TSensorType& identity) const;

  int32_t channel_;
  TEngineContext steps_;
};

}  // namespace morvell
