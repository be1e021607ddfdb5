/*
 * Decodes the archive information answer into an Info and plans how its records are fetched:
 * planChunks splits them into requests of at most 250 bytes, and bufferRecords sizes the buffer
 * those requests are copied into.
 */
#include "archive_info.h"

#include <algorithm>

#include "decode_le.h"

namespace io4710::archive {

Info parseInfo(const uint8_t* raw) {
  Info i;
  i.written = le::u16(raw);
  const uint16_t word = le::u16(raw + 2);
  i.capacity = word & 0x7FFF;
  i.wrapped = (word & 0x8000) != 0;
  i.recordSize = raw[4];
  i.clearLevel = raw[14];
  return i;
}

std::vector<Chunk> planChunks(uint32_t records, uint32_t recordSize) {
  std::vector<Chunk> chunks;
  if (recordSize == 0 || recordSize > kChunkBytes) return chunks;
  // For example, 16-byte records give 250/16 = 15 per chunk, so 40 records become chunks (0,15),
  // (15,15) and (30,10).
  const uint32_t perChunk = kChunkBytes / recordSize;
  for (uint32_t first = 0; first < records; first += perChunk)
    chunks.push_back({static_cast<uint16_t>(first), static_cast<uint16_t>(std::min(perChunk, records - first))});
  return chunks;
}

uint32_t bufferRecords(const Info& info) {
  return std::max<uint32_t>(info.validCount(), static_cast<uint32_t>(info.capacity) + 100);
}

}  // namespace io4710::archive
