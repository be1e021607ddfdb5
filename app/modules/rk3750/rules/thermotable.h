// The analog input module's normalisation table: 256 signed 16-bit entries
// in module code, exchanged as 64 blocks of 8 bytes plus an information
// block (start temperature, step, name), shown in microvolts; and the
// conversions between the two.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace morvell::rk3750 {

inline constexpr int kEntries = 256;
inline constexpr int kBlocks = 64;
inline constexpr int kBlockSize = 8;
inline constexpr int kColumns = 4;  // entries per grid row
inline constexpr int kNameLimit = 5;  // characters of a name the module takes
// The microvolt range a table entry may hold (what the table file stores).
inline constexpr int kMinMicrovolts = -32768;
inline constexpr int kMaxMicrovolts = 32767;
// What an empty or non-integer grid cell stands for.
inline constexpr int kEmptyCell = 32767;

using TBlock = std::array<uint8_t, kBlockSize>;
// The grid's microvolt numbers, entry (row − 1) × 4 + (column − 1). A number
// read from the module may lie outside the 16-bit range (it is shown as it is).
using TMicrovolts = std::array<int32_t, kEntries>;
// The 512 bytes of the module table: the entries in module code, little-endian.
using TCodeTable = std::array<uint8_t, kEntries * 2>;

// The rounding of both conversions: half away from zero.
long long RoundHalfAway(double value);

// Microvolts to module code: × 0.4096 (≥ 0) or × 0.4095875 (< 0), rounded.
// Nothing for a value outside kMinMicrovolts..kMaxMicrovolts.
std::optional<int16_t> CodeOfMicrovolts(int32_t microvolts);
// Module code to microvolts: / the factor of the code's sign, rounded; the
// true value even where it does not fit 16 bits.
int32_t MicrovoltsOfCode(int16_t code);

// A typed grid cell: an integer (blanks around it allowed) as it is, clamped
// to ±2^31 − 1; anything else (empty, not an integer) kEmptyCell.
int32_t CellNumber(std::string_view text);

// A grid cell, 1-based row and column.
struct TCell {
  int row = 0;
  int column = 0;
};
TCell CellOfEntry(int entry);
// The first entry outside the microvolt range, if any.
std::optional<TCell> FirstOutOfRange(const TMicrovolts& values);

// The module table of the grid; nothing when an entry is out of range.
std::optional<TCodeTable> CodesOf(const TMicrovolts& values);
TMicrovolts MicrovoltsOf(const TCodeTable& codes);
TBlock BlockOf(const TCodeTable& codes, int block);
void PutBlock(TCodeTable& codes, int block, const TBlock& data);

// The information block: byte 0 start temperature (signed), byte 1 the step,
// bytes 2–7 the name (Windows-1251 bytes), zero-terminated.
struct TTableInfo {
  int start = 0;     // −128..127
  int step = 0;      // 0..255
  std::string name;  // Windows-1251 bytes
};
TBlock InfoBlockOf(const TTableInfo& info);
// The name is taken up to its first zero within bytes 2–7.
TTableInfo InfoOf(const TBlock& block);

// The checks before a table is written or saved: the step at least 1, a
// name ("НЕТ" counts as none) of at most 5 characters. The error text
// (UTF-8), or nothing when it passes. `name` in Windows-1251 bytes.
const char* TableCheck(const TTableInfo& info);

}  // namespace morvell::rk3750
