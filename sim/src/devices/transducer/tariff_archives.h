#pragma once
// The tariff journals (2 exceptional days, 3 seasons, 6 schemes, 7 zones)
// as the device answers them: command 31 hands their records newest first,
// the reverse of the order in which they were written, position 0 being the
// record written last. The store itself keeps them by slot (the seed's
// `archive<k>_records` and `save` stay in written order).
#include <cstdint>
#include <optional>

#include "devices/transducer/archives.h"
#include "line/bytes.h"

namespace morvell::sim::transducer {

// True for the kinds answered newest first.
bool IsTariffArchive(uint8_t kind);

// `count` records from position `first`, counted from the newest; positions
// past the valid records answer empty (zero) records, as unwritten slots do.
// Nothing when they lie beyond the capacity.
std::optional<Bytes> ReadNewestFirst(const Archive& archive, uint16_t first, uint16_t count);

}  // namespace morvell::sim::transducer
