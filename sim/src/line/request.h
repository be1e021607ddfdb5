#pragma once
// Request frames as the devices hear them: 05 64, two zero bytes, the address
// (little-endian), the command, nine parameter bytes and the CRC of bytes
// 2..15, high byte first.
#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "line/bytes.h"

namespace morvell::sim {

inline constexpr uint8_t kStart1 = 0x05;
inline constexpr uint8_t kStart2 = 0x64;
inline constexpr size_t kRequestSize = 18;
inline constexpr size_t kParamCount = 9;
inline constexpr uint16_t kBroadcastAddress = 0x00FF;

struct Request {
  uint16_t address = 0;
  uint8_t command = 0;
  std::array<uint8_t, kParamCount> params{};

  uint8_t u8(size_t offset) const { return params.at(offset); }
  uint16_t u16(size_t offset) const {
    const uint8_t bytes[2] = {params.at(offset), params.at(offset + 1)};
    return getU16(bytes);
  }
  uint32_t u32(size_t offset) const {
    return static_cast<uint32_t>(u16(offset)) | (static_cast<uint32_t>(u16(offset + 2)) << 16);
  }
  bool isBroadcast() const { return address == kBroadcastAddress; }
};

// Decodes one 18-byte frame; nothing when the start bytes or the CRC are wrong.
std::optional<Request> decodeRequest(std::span<const uint8_t, kRequestSize> frame);

// Builds the 18 bytes of a request (used by clients in tests and tools).
std::array<uint8_t, kRequestSize> encodeRequest(const Request& request);

}  // namespace morvell::sim
