// The status byte of the module data answers (byte 9) as each module window
// shows it: per bit a label and the lamp look it takes when the bit is set;
// a clear bit always shows the look "off". Looks are indices of the shared
// picture list.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace morvell::modules {

inline constexpr int kLookOff = 7;
inline constexpr int kLookOn = 5;      // an input or output on, a stable input, the reading lamp
inline constexpr int kLookError = 6;   // an error bit set
inline constexpr int kLookNotice = 8;  // a notice bit set (reset kinds, hold active)

// The windows that show the status byte.
enum class TStatusOwner { Rk3742, Rk3747, Rk3741, Plk36 };

struct TStatusBit {
  const char* label = nullptr;  // UTF-8; null: the window does not show the bit
  int look = kLookOff;          // look when set
};

using TStatusTable = std::array<TStatusBit, 8>;

const TStatusTable& StatusTable(TStatusOwner owner);

// The look of `bit` for `status`; nothing when the window does not show it.
std::optional<int> StatusLook(TStatusOwner owner, uint8_t status, int bit);

// The status byte answered at index 9 of a 10-byte data answer.
inline constexpr int kStatusByteIndex = 9;

}  // namespace morvell::modules
