// The display module's preview: a line of text laid out on four 16-segment
// cells with a decimal point each, and the segment font.
//
// Segments (bit n lit = segment n): 0 top left, 1 top right, 2 upper right,
// 3 lower right, 4 bottom right, 5 bottom left, 6 lower left, 7 upper left,
// 8 upper-left diagonal, 9 upper middle, 10 upper-right diagonal, 11 middle
// right, 12 lower-right diagonal, 13 lower middle, 14 lower-left diagonal,
// 15 middle left.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace morvell::modules {

inline constexpr int kSegmentCells = 4;

struct TSegmentCell {
  uint16_t mask = 0;  // lit segments
  bool point = false;
};

using TSegmentLine = std::array<TSegmentCell, kSegmentCells>;

// Upper case of a Windows-1251 code: 97..122 and 224..255 lose 32.
uint8_t SegmentUpper(uint8_t code);
// The mask of a Windows-1251 code (after SegmentUpper); 0 for a character
// the font lacks.
uint16_t SegmentMask(uint8_t code);
// Character k of the line (Windows-1251 bytes) goes to cell k; a "." right
// after a character lights that cell's point and takes no cell of its own.
TSegmentLine LayoutSegments(std::string_view windows1251);

}  // namespace morvell::modules
