#pragma once
// The answer to the archive information command, and how its records are
// read in chunks that fit one response.
#include <cstdint>
#include <vector>

namespace io4710::archive {

struct Info {
  uint16_t written = 0;    // records since the last clear
  uint16_t capacity = 0;   // bits 0..14 of the information word
  bool wrapped = false;    // bit 15: all capacity records are valid
  uint8_t recordSize = 0;
  uint8_t clearLevel = 0;

  uint32_t validCount() const { return wrapped ? capacity : written; }
};

Info parseInfo(const uint8_t* raw15);

struct Chunk {
  uint16_t first;
  uint16_t count;
};

inline constexpr uint32_t kChunkBytes = 250;

// Chunks of at most 250 bytes covering `records` records of `recordSize`
// bytes. Empty for a record size of 0 or above 250.
std::vector<Chunk> planChunks(uint32_t records, uint32_t recordSize);

// Records the read buffer holds: room for every valid record, and at least
// the capacity plus 100 as the program expects.
uint32_t bufferRecords(const Info& info);

}  // namespace io4710::archive
