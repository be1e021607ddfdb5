// The protocol a transducer speaks: command 0xFF behind the write enable,
// the protocol code in byte 0 and the protocol guard (the library's firmware
// constant) little-endian in bytes 1..4.
#pragma once

#include <array>
#include <cstdint>

namespace morvell {

inline constexpr int kProtocolModbus = 2;
inline constexpr int kProtocolIec101 = 3;

std::array<uint8_t, 9> ProtocolParameters(int protocol, uint32_t guard);
// Sends the selection; false when the device did not take it.
bool SelectProtocol(int32_t channel, int address, int protocol);

}  // namespace morvell
