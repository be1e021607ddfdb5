/*
 * Builds a device answer as its separate pieces (start bytes, sealed header, sealed packets), so
 * faults can change single pieces before joined() puts them together.
 */
#include "line/answer.h"

#include <algorithm>
#include <stdexcept>

#include "crc.h"

namespace morvell::sim {

Bytes AnswerPieces::joined() const {
  Bytes out = start;
  out.insert(out.end(), header.begin(), header.end());
  for (const auto& p : packets) out.insert(out.end(), p.begin(), p.end());
  return out;
}

size_t AnswerPieces::size() const {
  size_t n = start.size() + header.size();
  for (const auto& p : packets) n += p.size();
  return n;
}

void resealPiece(Bytes& piece) {
  // Pieces under three bytes have no room for both content and CRC and stay as they are.
  if (piece.size() < 3) return;
  io4710::putCrc(piece.data(), piece.size() - 2, piece.data() + piece.size() - 2);
}

AnswerPieces buildAnswer(uint16_t address, const Bytes& data) {
  // L is data + 4 in one byte, so at most 251 data bytes fit.
  if (data.size() > kMaxAnswerData) throw std::length_error("answer longer than one response can carry");
  AnswerPieces a;
  a.start = {0x05, 0x64};
  a.header.assign(kHeaderSize, 0);
  // Header byte 1 stays zero and the address goes little-endian in bytes 2-3; up to ten data bytes
  // follow, zero-padded.
  a.header[0] = static_cast<uint8_t>(data.size() + 4);
  setU16(&a.header[2], address);
  const size_t first = std::min(data.size(), kHeaderData);
  std::copy_n(data.begin(), first, a.header.begin() + 4);
  resealPiece(a.header);

  size_t pos = first;
  // 30 data bytes give the header's 10, one 16-byte packet of 14, and an 8-byte end packet of 6.
  while (pos < data.size()) {
    const size_t n = std::min(kPacketData, data.size() - pos);
    Bytes packet(data.begin() + static_cast<std::ptrdiff_t>(pos), data.begin() + static_cast<std::ptrdiff_t>(pos + n));
    packet.resize(n + 2);
    resealPiece(packet);
    a.packets.push_back(std::move(packet));
    // Set anew for each packet, so it reflects only the last; 24 bytes give one full packet and no
    // end packet.
    a.hasEndPacket = n < kPacketData;
    pos += n;
  }
  return a;
}

}  // namespace morvell::sim
