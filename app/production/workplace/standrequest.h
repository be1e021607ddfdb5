// The stand server's request: 66 bytes, little-endian: the currents of
// phases A, B, C (A), their angles between current and voltage (degrees),
// the frequency (Hz), a reserved double and the 16-bit stop flag (0 run,
// 1 stop). The server echoes it; the answer is valid when every double is
// the request's to the last bit (the stop flag is not compared).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace morvell {

inline constexpr size_t kStandRequestSize = 66;
using TStandBytes = std::array<uint8_t, kStandRequestSize>;

struct TStandRequest {
  std::array<double, 3> currents{};
  std::array<double, 3> angles{60.0, 60.0, 60.0};
  double frequency = 50.0;
  double reserved = 0.0;
  uint16_t stop = 0;
};

// The request of a range: every phase at `current`, 60° and 50 Hz, running.
TStandRequest StandRequestFor(double current);

TStandBytes PackStandRequest(const TStandRequest& request);

// The offsets of the doubles compared, in the order they are checked.
inline constexpr size_t kComparedDoubles[] = {56, 48, 0, 24, 8, 32, 16, 40};

bool IsValidStandEcho(const TStandBytes& request, const TStandBytes& answer);

}  // namespace morvell
