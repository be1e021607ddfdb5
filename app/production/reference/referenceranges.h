// The measuring ranges of the reference instruments and the codes that
// select them.
#pragma once

#include <cstdint>

namespace morvell {

enum class TRangeTable { Voltage31, Current31, Voltage33 };

// The code of the smallest range that still takes `value`: the table is
// walked from its largest range while the range is not smaller than the
// value; a value above every range gets the largest range's code.
int ReferenceRangeCode(TRangeTable table, double value);

// The baud rate of a speed index (0 9600 ... 4 115200); 0 for an unknown index.
uint32_t ReferenceBaud(int speedIndex);

}  // namespace morvell
