// The table file: 524 bytes, little-endian: the mark 0x87235601, start
// temperature (signed byte), step, the name in 6 bytes zero-padded, then the
// 256 grid numbers as typed (microvolts, signed 16-bit, not module code).
#pragma once

#include "thermotable.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace morvell::rk3750 {

inline constexpr uint32_t kFileMark = 0x87235601;
inline constexpr size_t kFileSize = 524;
inline constexpr size_t kFileNameBytes = 6;

struct TTableFile {
  TTableInfo info;  // the name up to its first zero within its 6 bytes
  std::array<int16_t, kEntries> values{};
  bool marked = false;  // the first four bytes are the mark
};

// Nothing when fewer than 524 bytes are given; bytes beyond them are ignored.
std::optional<TTableFile> ParseTableFile(const uint8_t* data, size_t size);
// The 524 bytes of a table; a name longer than 5 bytes is cut to 5.
std::vector<uint8_t> TableFileBytes(const TTableInfo& info, const std::array<int16_t, kEntries>& values);

}  // namespace morvell::rk3750
