#pragma once
// What an Energomonitor reports of the stand, and how it lays the values out
// in its answers. Layouts: A and B of the 3.3 (command 4 with a parameter,
// command 3), C and E of the 3.1's command 4 (second and first layout), D
// and F of the 3.1's command 3 (kind 1, kind 2). Offsets count from the
// frame's first byte (the 0x02); phase p has two halves of h bytes from
// 2 * h * p.
#include <cstdint>

#include "line/bytes.h"
#include "stand/stand.h"

namespace morvell::sim {

enum class EnergomonitorLayout { A, B, C, D, E, F };

// The field encodings, appended to nothing: the bytes of one field.
Bytes encodeW16(double v);
Bytes encodeW20(double v);
Bytes encodeP8(double v);
Bytes encodeF12(double v);
Bytes encodeA7(double v);

// The data bytes (after the four header bytes) of an answer in `layout`
// carrying the stand's values, `dataLength` bytes long (at least the
// layout's fields).
Bytes energomonitorData(EnergomonitorLayout layout, const StandState& stand, size_t dataLength);
// Data bytes the layout's fields need.
size_t energomonitorLayoutData(EnergomonitorLayout layout);

}  // namespace morvell::sim
