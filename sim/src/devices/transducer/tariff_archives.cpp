/*
 * Maps the tariff journals' newest-first positions onto the archive's ring of slots. Position p
 * lies p slots back from the newest slot, wrapping past slot 0. Positions past the valid records
 * answer zero-filled records of the record size.
 */
#include "devices/transducer/tariff_archives.h"

namespace morvell::sim::transducer {

bool IsTariffArchive(uint8_t kind) { return kind == 2 || kind == 3 || kind == 6 || kind == 7; }

std::optional<Bytes> ReadNewestFirst(const Archive& archive, uint16_t first, uint16_t count) {
  const uint32_t capacity = archive.capacity();
  // The sum is taken in 32 bits, so it cannot wrap. With capacity 12, first 10 and count 3, the
  // call answers nothing.
  if (static_cast<uint32_t>(first) + count > capacity) return std::nullopt;
  if (capacity == 0) return Bytes{};
  const uint32_t valid = archive.valid();
  // The newest record is in the slot before the next one to be written.
  const uint32_t newest = (archive.written() + capacity - 1) % capacity;
  Bytes out;
  out.reserve(static_cast<size_t>(count) * archive.recordSize());
  for (uint32_t position = first; position < static_cast<uint32_t>(first) + count; ++position) {
    if (position >= valid) {
      out.insert(out.end(), archive.recordSize(), 0);
      continue;
    }
    // Example: capacity 12 with newest slot 2: position 4 is slot (2 + 12 − 4) % 12 = 10.
    const auto slot = static_cast<uint16_t>((newest + capacity - position) % capacity);
    const Bytes record = *archive.read(slot, 1);
    out.insert(out.end(), record.begin(), record.end());
  }
  return out;
}

}  // namespace morvell::sim::transducer
