/*
 * Packs and unpacks the 524-byte table file using one shared set of offsets, so bytes from
 * `TableFileBytes` parse back to the same start, step, name and values. A wrong mark does not
 * reject a file; it is reported through `marked`. Too few bytes do reject it.
 */
#include "tablefile.h"

#include "core/littleendian.h"

namespace morvell::rk3750 {
namespace {

// The layout is mark 0..3, start 4, step 5, name 6..11, values 12..523: 12 + 256 × 2 = 524 =
// `kFileSize`.
constexpr size_t kStartAt = 4, kStepAt = 5, kNameAt = 6, kValuesAt = 12;

}  // namespace

std::optional<TTableFile> ParseTableFile(const uint8_t* data, size_t size) {
  if (!data || size < kFileSize) return std::nullopt;
  TTableFile file;
  const uint32_t mark = LoadLe32(data);
  file.marked = mark == kFileMark;
  // The start is a signed byte, so 0x80 reads as -128.
  file.info.start = static_cast<int8_t>(data[kStartAt]);
  file.info.step = data[kStepAt];
  // The name stops at the first zero or after all 6 bytes, so a name filling all six has no
  // terminator.
  for (size_t i = 0; i < kFileNameBytes && data[kNameAt + i] != 0; ++i)
    file.info.name += static_cast<char>(data[kNameAt + i]);
  for (size_t i = 0; i < file.values.size(); ++i)
    file.values[i] = LoadLeS16(data + kValuesAt + 2 * i);
  return file;
}

std::vector<uint8_t> TableFileBytes(const TTableInfo& info, const std::array<int16_t, kEntries>& values) {
  std::vector<uint8_t> bytes(kFileSize, 0);
  StoreLe32(bytes.data(), kFileMark);
  // Casting through `int8_t` stores -10 as 0xF6.
  bytes[kStartAt] = static_cast<uint8_t>(static_cast<int8_t>(info.start));
  bytes[kStepAt] = static_cast<uint8_t>(info.step);
  // At most 5 name bytes are written, so name byte 11 always stays zero.
  for (size_t i = 0; i < info.name.size() && i < static_cast<size_t>(kNameLimit); ++i)
    bytes[kNameAt + i] = static_cast<uint8_t>(info.name[i]);
  for (size_t i = 0; i < values.size(); ++i) StoreLe16(&bytes[kValuesAt + 2 * i], static_cast<uint16_t>(values[i]));
  return bytes;
}

}  // namespace morvell::rk3750
