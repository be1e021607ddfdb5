/*
 * Wraps the library's converter requests for one channel and address: the rk3758 calls, the
 * ipcCmdRun commands, and the type and password calls. Each wrapper turns the library's return
 * code, where 1 means success, into an optional result or a TEngineOutcome carrying a message.
 * ReadSensorCount, ReadPwm and ReadLimits fill the caller's optional only on success, while
 * ReadTelecontrolState resets it to empty on failure. The setpoint and telecontrol writes are
 * followed by a read-back that is compared with what was written. The temperaturelines rules
 * decode the raw answers, and the waits between steps go through FixedPause and the caller's
 * TEngineContext.
 */
#include "modules/rk3758/rk3758engine.h"

#include "core/fixedpause.h"
#include "core/littleendian.h"
#include "core/messages.h"
#include "core/utf8text.h"
#include "rk3758texts.h"

namespace morvell {
namespace {

namespace texts = rk3758::texts;

// Write enable together with the first password flag; this is the pre-flag used whenever a
// password goes with a command.
constexpr int kPasswordPre = IO_PRE_WRITE_ENABLE | IO_PRE_PASSWORD0;
constexpr int kInitPause = 2000, kTelecontrolPause = 300;
// The checksum command answers 10 bytes, with the 32-bit checksum little-endian in bytes 6..9;
// converters below software 8 are not checked.
constexpr int kChecksumAnswer = 10, kChecksumAt = 6, kChecksumFrom = 8;
constexpr int kTelecontrolAnswer = 10;

// Asks the library for its built-in firmware constant `id`; the value field starts at 0 and holds
// what the library wrote back.
uint32_t LibraryFirmware(uint32_t id) {
  TFirmwareConst c{id, 0};
  xSetDLLConfig(IO_CFG_GET_FIRMWARE, &c);
  return c.value;
}

}  // namespace

TEngineOutcome TRk3758Engine::ReadSensorCount(std::optional<TSensorCount>& count) const {
  TEngineOutcome outcome;
  uint8_t answer[2] = {};
  // answer[0] is the sensor count and answer[1] equals 1 when the maker calibrated; on no answer
  // `count` is left as the caller had it.
  if (rk3758GetSensorCount(channel_, address_, answer) != 1) return outcome.Fail().Error(TextNoAnswer(address_));
  count = TSensorCount{answer[0], answer[1] == 1};
  // A count of 0 is still a success, with only an information message added.
  if (answer[0] == 0) outcome.Info(Utf8(texts::kNoSensors));
  return outcome;
}

TEngineOutcome TRk3758Engine::CheckCapacity(int count, bool addressed) {
  TEngineOutcome outcome;
  // For example 26 sensors in addressed mode exceed 25 and fail, while 125 in plain mode is
  // exactly the capacity and passes.
  const int capacity = addressed ? rk3758::kMaxAddressed : rk3758::kMaxPlain;
  if (count > capacity)
    outcome.Fail().Error(QString::fromUtf8(texts::kTooManySensors).arg(count).arg(capacity));
  return outcome;
}

std::optional<std::vector<rk3758::TSensorReading>> TRk3758Engine::ReadAddressed(int n) const {
  // The range is checked before the buffer is sized, so a count beyond one read sends no request;
  // the buffer holds 10 bytes per sensor.
  if (n < 1 || n > rk3758::kMaxAddressed) return std::nullopt;
  std::vector<uint8_t> answer(static_cast<size_t>(n) * rk3758::kRecordSize);
  if (rk3758GetTemperature(channel_, address_, answer.data(), n) != 1) return std::nullopt;
  return rk3758::AddressedReadings(answer, n);
}

std::optional<std::vector<rk3758::TSensorReading>> TRk3758Engine::ReadPlain(int n) const {
  if (n < 1 || n > rk3758::kMaxPlain) return std::nullopt;
  // Two bytes per sensor plus one trailing byte of answer bits, e.g. 7 bytes for 3 sensors.
  std::vector<uint8_t> answer(static_cast<size_t>(n) * 2 + 1);
  if (rk3758GetTemperature2(channel_, address_, answer.data(), n) != 1) return std::nullopt;
  return rk3758::PlainReadings(answer, n);
}

std::optional<bool> TRk3758Engine::ReadTelecontrol() const {
  uint8_t params[9] = {};
  uint8_t answer[kTelecontrolAnswer] = {};
  if (ipcCmdRun(channel_, address_, IO_RKCMD_3758_TU, params, answer, kTelecontrolAnswer, 0, 0) != 1)
    return std::nullopt;
  // Only a first answer byte of exactly 1 counts as on.
  return answer[0] == 1;
}

void TRk3758Engine::Initialise(int software, bool full, bool production, std::optional<uint32_t> password,
                               const TEngineContext& steps) const {
  // Software 0 and 1 use the library call with the production flag; from 2 on, byte 0 of the
  // command is 0 for a full initialisation and 1 otherwise. Neither return code is checked.
  if (software < kSetpointsFrom) {
    rk3758Init(channel_, address_, production ? 1 : 0);
  } else {
    uint8_t params[9] = {static_cast<uint8_t>(full ? 0 : 1)};
    ipcCmdRun(channel_, address_, IO_RKCMD_3758_INIT, params, nullptr, 0,
              password ? kPasswordPre : IO_PRE_WRITE_ENABLE, password.value_or(0));
  }
  // The module gets 2000 ms before anything else is sent; the result of steps.Pause is not used
  // here.
  FixedPause(kInitPause);
  steps.Pause(0);
}

std::optional<const char*> TRk3758Engine::ChecksumFailure() const {
  TDeviceType identity{};
  const int32_t kind = kvGetType(channel_, address_, &identity);
  // No type at all gives the no-type text before any checksum request is sent.
  if (kind == IO_MODEL_NONE) return texts::kChecksumNoType;
  // Only the converter from software 8 on carries the checksum; the check
  // passes for every other program.
  if (kind != IO_MODEL_MODULE || identity.module.type != IO_RK3758 ||
      identity.module.softwareVersion < kChecksumFrom)
    return std::nullopt;
  uint8_t params[9] = {};
  uint8_t answer[kChecksumAnswer] = {};
  // The checksum comes from the answer of the set-address command, sent with all-zero parameters
  // and no pre-flag.
  if (ipcCmdRun(channel_, address_, IO_RK_CMD_SET_ADDRESS, params, answer, kChecksumAnswer, 0, 0) != 1)
    return texts::kChecksumNoData;
  const uint32_t read = LoadLe32(answer + kChecksumAt);
  if (read != LibraryFirmware(IO_FW_CHECKSUM_3758)) return texts::kChecksumWrong;
  return std::nullopt;
}

void TRk3758Engine::Calibrate(int16_t value, int software, uint32_t password) const {
  // Above software 6, that is from 7 on, the value goes with the password; e.g. 401 (25.0625 °C)
  // is stored as bytes 0x91 0x01.
  const bool guarded = software > kPasswordAbove;
  const auto word = static_cast<uint16_t>(value);
  uint8_t params[9] = {};
  StoreLe16(params, word);
  ipcCmdRun(channel_, address_, IO_RKCMD_3758_CALIBRATE, params, nullptr, 0,
            guarded ? kPasswordPre : IO_PRE_WRITE_ENABLE, guarded ? password : 0);
}

void TRk3758Engine::PwmRun(uint16_t value) const { rk3758TCalibrator2Run(channel_, address_, value); }
void TRk3758Engine::PwmStop() const { rk3758TCalibrator2Stop(channel_, address_); }

TEngineOutcome TRk3758Engine::ReadPwm(std::optional<uint16_t>& value) const {
  TEngineOutcome outcome;
  uint8_t answer[2] = {};
  if (rk3758GetSIM(channel_, address_, answer) != 1) return outcome.Fail().Error(TextNoAnswer(address_));
  value = LoadLe16(answer);
  return outcome;
}

TEngineOutcome TRk3758Engine::WriteLimits(const std::array<uint8_t, 9>& block, int software,
                                          std::optional<uint32_t> password) const {
  TEngineOutcome outcome;
  // The password is used only when one is given and the software is above 6; otherwise the write
  // goes with plain write enable.
  const bool guarded = software > kPasswordAbove && password;
  if (ipcCmdRun(channel_, address_, IO_RKCMD_3758_SET_LIMITS, block.data(), nullptr, 0,
                guarded ? kPasswordPre : IO_PRE_WRITE_ENABLE, guarded ? *password : 0) != 1)
    return outcome.Fail().Error(Utf8(texts::kLimitsWriteFailed));
  // Read back and compared.
  uint8_t params[9] = {};
  std::array<uint8_t, 5> read{};
  if (ipcCmdRun(channel_, address_, IO_RKCMD_3758_LIMITS, params, read.data(), 5, 0, 0) != 1)
    return outcome.Fail().Error(Utf8(texts::kLimitsReadFailed));
  // Only the block's first 5 bytes are compared (the upper and lower words and the sensor byte),
  // since the read gives no more.
  if (!std::equal(read.begin(), read.end(), block.begin()))
    return outcome.Fail().Error(TextWriteCheckFailed(Utf8(texts::kLimitsWriteFailed)));
  return outcome;
}

TEngineOutcome TRk3758Engine::ReadLimits(std::optional<rk3758::TLimits>& limits) const {
  TEngineOutcome outcome;
  uint8_t params[9] = {};
  std::array<uint8_t, 5> read{};
  if (ipcCmdRun(channel_, address_, IO_RKCMD_3758_LIMITS, params, read.data(), 5, 0, 0) != 1)
    return outcome.Fail().Error(Utf8(texts::kLimitsReadFailed));
  limits = rk3758::LimitsOf(read);
  return outcome;
}

TEngineOutcome TRk3758Engine::WriteTelecontrol(bool on, std::optional<bool>& state, const TEngineContext& steps) const {
  TEngineOutcome outcome;
  uint8_t params[9] = {static_cast<uint8_t>(on ? 1 : 0)};
  // Pre-flag 0: the telecontrol write goes without write enable or password.
  if (ipcCmdRun(channel_, address_, IO_RKCMD_3758_SET_TU, params, nullptr, 0, 0, 0) != 1)
    return outcome.Fail().Error(Utf8(texts::kTuWriteFailed));
  FixedPause(kTelecontrolPause);
  // A false from the context ends the write as failed, with no message and `state` untouched.
  if (!steps.Pause(0)) return outcome.Fail();
  outcome = ReadTelecontrolState(state);
  // A failed read-back keeps the read's own failure; a state read back that differs from `on` adds
  // the check message.
  if (state && *state != on) outcome.Fail().Error(TextWriteCheckFailed(Utf8(texts::kTuWriteFailed)));
  return outcome;
}

TEngineOutcome TRk3758Engine::ReadTelecontrolState(std::optional<bool>& state) const {
  TEngineOutcome outcome;
  state = ReadTelecontrol();
  if (!state) outcome.Fail().Error(Utf8(texts::kTuReadFailed));
  return outcome;
}

TEngineOutcome TRk3758Engine::SetPassword(uint32_t oldPassword, uint32_t newPassword) const {
  TEngineOutcome outcome;
  if (ipcSetPasswordStatus(channel_, address_, oldPassword, newPassword) != 1)
    outcome.Fail().Error(Utf8(texts::kPasswordNotSet));
  return outcome;
}

TEngineOutcome TRk3758Engine::ReadSensorCountFor(std::optional<TSensorCount>& count, bool addressed) const {
  // When the count read failed, its failure outcome is returned; the capacity check runs only when
  // `count` holds a value.
  TEngineOutcome outcome = ReadSensorCount(count);
  if (count) {
    TEngineOutcome capacity = CheckCapacity(count->count, addressed);
    if (!capacity.ok) outcome = std::move(capacity);
  }
  return outcome;
}

}  // namespace morvell
