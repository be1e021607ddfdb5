/*
 * Reads and writes the device's coefficient block. Reading runs three group commands and the
 * frequency command, each into its own offset of a temporary block that is copied out only when
 * all four succeed. Writing first checks the device answers a type request, then sends each phase
 * group as two 9-byte parameter sets with a second's pause after each, then the frequency group. A
 * request pause guard covers the whole write. Write-and-verify chains the write, a pause, a
 * read-back and a byte comparison, and tells the caller which step failed.
 */
#include "production/coefficienteditor/coefficientdevice.h"

#include <functional>

#include "core/fixedpause.h"
#include "core/requestpause.h"
#include "core/utf8text.h"
#include "production/coefficients/coefficienttexts.h"

namespace morvell {
namespace {

constexpr int kReadGroupA = 10;
constexpr int kReadFrequency = 13;
constexpr int kWriteGroupA = 14;
constexpr int kWriteFrequency = 17;
// These go as the mask argument of the command run; the frequency write uses 0x01 only for variant
// 0x03.
constexpr int kWriteEnable = 0x01;
constexpr int kWriteAndUnlock = 0x03;
constexpr int kWritePauseMs = 100;
constexpr int kPartPauseMs = 1000;
constexpr int kVerifyPauseMs = 1200;

// The command returns no data, so the reply buffer is null with length 0; only a result of 1
// counts as success.
bool Send(int32_t channel, int address, int command, const std::array<uint8_t, 9>& p, int mask) {
  return ipcCmdRun(channel, address, command, p.data(), nullptr, 0, mask, 0) == 1;
}

}  // namespace

// `block` is left untouched unless all four reads succeed.
bool ReadCoefficientBlock(int32_t channel, int address, TCoefficientBlock& block) {
  TCoefficientBlock read{};
  const uint8_t parameters[9] = {};
  for (int group = 0; group < 3; ++group)
    if (ipcCmdRun(channel, address, kReadGroupA + group, parameters, read.data() + group * kCoefficientGroupSize,
                  kCoefficientGroupSize, 0, 0) != 1)
      return false;
  if (ipcCmdRun(channel, address, kReadFrequency, parameters, read.data() + kFrequencyCoefficientAt, 5, 0, 0) != 1)
    return false;
  block = read;
  return true;
}

// Byte 0 marks the part, 0x00 here and 0xFF in the second part. The first part carries the group's
// bytes 0-5 at 1-6, the second its bytes 6-9 at 1-4, and the remaining bytes are zero.
std::array<uint8_t, 9> GroupFirstPart(const TCoefficientBlock& b, int group) {
  std::array<uint8_t, 9> p{0x00};
  std::copy_n(b.begin() + group * kCoefficientGroupSize, 6, p.begin() + 1);
  return p;
}

std::array<uint8_t, 9> GroupSecondPart(const TCoefficientBlock& b, int group) {
  std::array<uint8_t, 9> p{0xFF};
  std::copy_n(b.begin() + group * kCoefficientGroupSize + 6, 4, p.begin() + 1);
  return p;
}

// The frequency group's 5 bytes start at byte 0 with no marker.
std::array<uint8_t, 9> FrequencyGroup(const TCoefficientBlock& b) {
  std::array<uint8_t, 9> p{};
  std::copy_n(b.begin() + kFrequencyCoefficientAt, 5, p.begin());
  return p;
}

// A device that does not answer the type request fails before anything is written. Any failed part
// stops the write there, so the device may keep earlier groups already written.
bool WriteCoefficientBlock(int32_t channel, int address, const TCoefficientBlock& block) {
  const TRequestPauseGuard pause(kWritePauseMs);
  TSensorType identity{};
  if (ipcGetType(channel, address, &identity) != 1) return false;
  for (int group = 0; group < 3; ++group) {
    if (!Send(channel, address, kWriteGroupA + group, GroupFirstPart(block, group), kWriteAndUnlock)) return false;
    FixedPause(kPartPauseMs);
    if (!Send(channel, address, kWriteGroupA + group, GroupSecondPart(block, group), kWriteAndUnlock)) return false;
    FixedPause(kPartPauseMs);
  }
  return Send(channel, address, kWriteFrequency, FrequencyGroup(block), identity.variant == 0x03 ? kWriteEnable : kWriteAndUnlock);
}

// The three failures give three different messages: write failed, read-back failed, and read-back
// differs from the block written.
std::optional<QString> WriteAndVerifyCoefficients(int32_t channel, int address, const TCoefficientBlock& block,
                                                   const std::function<void(const QString&)>& activity) {
  auto show = [&](const char* text) {
    if (activity) activity(Utf8(text));
  };
  show(coefficienttexts::kWriting);
  if (!WriteCoefficientBlock(channel, address, block)) return Utf8(coefficienttexts::kWriteFailed);
  show(coefficienttexts::kChecking);
  FixedPause(kVerifyPauseMs);
  TCoefficientBlock read{};
  if (!ReadCoefficientBlock(channel, address, read)) return Utf8(coefficienttexts::kCheckReadFailed);
  if (read != block) return Utf8(coefficienttexts::kNotAdequate);
  return std::nullopt;
}

}  // namespace morvell
