/*
 * Converts the thermocouple table between grid microvolts and module code, and lays the codes out
 * as 512 little-endian bytes cut into 64 blocks of 8. Typed cells go through `CellNumber` to
 * `CodesOf` to `BlockOf` for sending; received blocks go through `PutBlock` to `MicrovoltsOf` for
 * display. The information block is packed and read separately, and `TableCheck` validates it
 * before writing or saving.
 */
#include "thermotable.h"

#include "core/littleendian.h"
#include "rk3750texts.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace morvell::rk3750 {
namespace {

// Each sign has its own factor, so -1000 × 0.4095875 = -409.5875 → -410 while 1000 × 0.4096 =
// 409.6 → 410.
constexpr double kPositiveFactor = 0.4096, kNegativeFactor = 0.4095875;
// "НЕТ" in Windows-1251: the name of a table that has none.
constexpr std::string_view kNoName = "\xCD\xC5\xD2";

bool Blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

long long RoundHalfAway(double value) {
  // The fraction left after truncating is compared with 0.5: 2.5 → 3, -2.5 → -3, -2.4 → -2.
  const double t = std::trunc(value);
  if (value >= 0) return static_cast<long long>(value - t >= 0.5 ? t + 1 : t);
  return static_cast<long long>(std::fabs(value - t) >= 0.5 ? t - 1 : t);
}

std::optional<int16_t> CodeOfMicrovolts(int32_t microvolts) {
  // The range check keeps the cast within `int16_t`: 32767 → 13421 and -32768 → -13421.
  if (microvolts < kMinMicrovolts || microvolts > kMaxMicrovolts) return std::nullopt;
  const double factor = microvolts >= 0 ? kPositiveFactor : kNegativeFactor;
  return static_cast<int16_t>(RoundHalfAway(microvolts * factor));
}

int32_t MicrovoltsOfCode(int16_t code) {
  const double factor = code >= 0 ? kPositiveFactor : kNegativeFactor;
  // No range applies here, so code 20000 gives 48828 microvolts.
  return static_cast<int32_t>(RoundHalfAway(code / factor));
}

int32_t CellNumber(std::string_view text) {
  while (!text.empty() && Blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && Blank(text.back())) text.remove_suffix(1);
  const bool plus = !text.empty() && text.front() == '+';
  if (plus) text.remove_prefix(1);
  // `from_chars` accepts a leading '-' but not a '+', so the '+' is stripped by hand. A second
  // sign after it is refused here, otherwise "+-5" would parse as -5.
  if (text.empty() || (plus && (text.front() == '+' || text.front() == '-'))) return kEmptyCell;
  long long value = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  // Leftover characters, as in "12.5", make the whole cell `kEmptyCell`.
  if (r.ptr != text.data() + text.size()) return kEmptyCell;  // not an integer
  constexpr long long kMax = std::numeric_limits<int32_t>::max();
  // An overflowing number clamps by its sign to ±(2^31−1), and -2^31 is also lifted to -(2^31−1)
  // below. `CodeOfMicrovolts` then refuses all of these.
  if (r.ec == std::errc::result_out_of_range) return text.front() == '-' ? -static_cast<int32_t>(kMax) : kMax;
  if (r.ec != std::errc()) return kEmptyCell;
  if (value > kMax) return static_cast<int32_t>(kMax);
  if (value < -kMax) return -static_cast<int32_t>(kMax);
  return static_cast<int32_t>(value);
}

// Entry 26 becomes row 7, column 3.
TCell CellOfEntry(int entry) { return {entry / kColumns + 1, entry % kColumns + 1}; }

std::optional<TCell> FirstOutOfRange(const TMicrovolts& values) {
  // Scans in entry order, so the lowest out-of-range entry is the one reported.
  for (int i = 0; i < kEntries; ++i)
    if (!CodeOfMicrovolts(values[static_cast<size_t>(i)])) return CellOfEntry(i);
  return std::nullopt;
}

std::optional<TCodeTable> CodesOf(const TMicrovolts& values) {
  TCodeTable codes{};
  for (size_t i = 0; i < values.size(); ++i) {
    const auto code = CodeOfMicrovolts(values[i]);
    if (!code) return std::nullopt;
    // The code is stored as its two's complement bits.
    const auto bits = static_cast<uint16_t>(*code);
    StoreLe16(&codes[2 * i], bits);
  }
  return codes;
}

TMicrovolts MicrovoltsOf(const TCodeTable& codes) {
  TMicrovolts values{};
  for (size_t i = 0; i < values.size(); ++i)
    values[i] = MicrovoltsOfCode(LoadLeS16(&codes[2 * i]));
  return values;
}

TBlock BlockOf(const TCodeTable& codes, int block) {
  TBlock out{};
  // Block b covers bytes b×8..b×8+7, so callers must keep b within 0..`kBlocks`−1.
  for (size_t i = 0; i < out.size(); ++i) out[i] = codes[static_cast<size_t>(block) * kBlockSize + i];
  return out;
}

void PutBlock(TCodeTable& codes, int block, const TBlock& data) {
  for (size_t i = 0; i < data.size(); ++i) codes[static_cast<size_t>(block) * kBlockSize + i] = data[i];
}

TBlock InfoBlockOf(const TTableInfo& info) {
  TBlock b{};
  // Casting through `int8_t` stores -10 as 0xF6.
  b[0] = static_cast<uint8_t>(static_cast<int8_t>(info.start));
  b[1] = static_cast<uint8_t>(info.step);
  // At most 5 name bytes land in bytes 2..6, so byte 7 stays zero.
  for (size_t i = 0; i < info.name.size() && i < static_cast<size_t>(kNameLimit); ++i)
    b[2 + i] = static_cast<uint8_t>(info.name[i]);
  return b;
}

TTableInfo InfoOf(const TBlock& b) {
  TTableInfo info;
  info.start = static_cast<int8_t>(b[0]);
  info.step = b[1];
  // Up to six bytes are read, so a six-byte name from the module comes through, and `TableCheck`
  // would then refuse it as too long.
  for (size_t i = 2; i < b.size() && b[i] != 0; ++i) info.name += static_cast<char>(b[i]);
  return info;
}

const char* TableCheck(const TTableInfo& info) {
  if (info.step < 1) return texts::kBadStep;
  // `kNoName` is compared as Windows-1251 bytes, matching how `name` is held.
  if (info.name.empty() || info.name == kNoName) return texts::kEnterName;
  // The length counts bytes; Windows-1251 uses one byte per character.
  if (info.name.size() > static_cast<size_t>(kNameLimit)) return texts::kNameTooLong;
  return nullptr;
}

}  // namespace morvell::rk3750
