#pragma once
// Answers as a device sends them: the start bytes 05 64, a 16-byte header
// (length L = data bytes + 4, a free byte, the device's address, up to ten
// data bytes, CRC of bytes 0..13), then 16-byte packets of 14 data bytes and
// their CRC, and an end packet with the rest and its CRC.
#include <cstdint>
#include <vector>

#include "line/bytes.h"

namespace morvell::sim {

inline constexpr size_t kHeaderSize = 16;
inline constexpr size_t kHeaderData = 10;
inline constexpr size_t kPacketData = 14;
inline constexpr size_t kMaxAnswerData = 251;  // L is one byte

// One answer cut into the pieces it travels in; faults work on the pieces.
struct AnswerPieces {
  Bytes start;                 // 05 64
  Bytes header;                // 16 bytes
  std::vector<Bytes> packets;  // full data packets (16 bytes each), then the end packet if any
  bool hasEndPacket = false;   // the last element of packets is an end packet

  Bytes joined() const;
  size_t size() const;
};

AnswerPieces buildAnswer(uint16_t address, const Bytes& data);

// Recomputes the CRC in the last two bytes of a piece.
void resealPiece(Bytes& piece);

}  // namespace morvell::sim
