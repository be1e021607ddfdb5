#pragma once
// Whether a tariff program may be written: zones, schemes and seasons must
// be in order and refer only to what exists.
#include "io4710/tariffs.h"

namespace io4710::tariff {

// Positions of the entries in the program, and their archive kinds.
enum Entry { ExceptionalDays = 0, Seasons = 1, Schemes = 2, Zones = 3 };
inline constexpr uint32_t kKinds[IO_TARIFF_KINDS] = {2, 3, 6, 7};
// Least record size of each entry's layout.
inline constexpr uint8_t kRecordSizes[IO_TARIFF_KINDS] = {4, 3, 3, 6};

bool consistent(const TTariffProgram& program);

// The highest tariff number among the zones (the device's tariff count).
int highestTariff(const TTariffProgram& program);

}  // namespace io4710::tariff
