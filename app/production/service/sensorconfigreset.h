// TClearSensorConfig: a transducer's configuration back to its default,
// written and read back; model 17 also gets its default frame configuration.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

#include "io4710.h"

namespace morvell {

// What the reset writes for a model: nothing (models 04 and 03), or the
// configuration kind and block, and the frame configuration for model 17.
struct TResetPlan {
  bool writes = false;
  int kind = 7;
  std::array<uint8_t, 9> block{};
  std::optional<std::array<uint8_t, 3>> frames;
};
TResetPlan ResetPlanFor(const TSensorType& identity);

class TClearSensorConfig {
 public:
  enum TCode { kOk = 0, kWriteFailed = 1, kMismatch = 2, kFramesWriteFailed = 3, kFramesMismatch = 4, kNoIdentity = 1000 };

  TClearSensorConfig() = default;
  virtual ~TClearSensorConfig() = default;

  // Reads the identity into the object; false (code 1000) without an answer.
  virtual bool ReadIdentity();
  // Shows the code's text in the error box unless it is 0 (the identity
  // failure as the no-answer box for the address).
  virtual void Report() const;

  void SetChannel(int32_t channel) { channel_ = channel; }
  void SetAddress(int address) { address_ = address; }
  // The identity given, or read from the device when none is.
  bool SetIdentity(const TSensorType* identity);
  // The reset; true on success (code 0).
  bool Run();
  int Code() const { return code_; }
  QString Text() const;

 private:
  int32_t channel_ = IO4710_NO_CHANNEL;
  int address_ = 0;
  TSensorType identity_{};
  bool haveIdentity_ = false;
  int code_ = kOk;
};

}  // namespace morvell
