/*
 * Lays a stand request out as 66 little-endian bytes and checks an echo double by double, skipping
 * the trailing 16-bit stop flag.
 */
#include "standrequest.h"

#include "core/littleendian.h"

#include <cstring>

namespace morvell {
namespace {

void StoreDouble(TStandBytes& b, size_t at, double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  // The bits go out lowest byte first whatever the host's byte order.
  for (size_t i = 0; i < 8; ++i) b[at + i] = static_cast<uint8_t>(bits >> (8 * i));
}

}  // namespace

TStandRequest StandRequestFor(double current) {
  TStandRequest r;
  r.currents = {current, current, current};
  return r;
}

TStandBytes PackStandRequest(const TStandRequest& request) {
  TStandBytes b{};
  for (size_t p = 0; p < 3; ++p) {
    StoreDouble(b, p * 8, request.currents[p]);
    // Currents fill bytes 0–23 and angles 24–47, phase A first.
    StoreDouble(b, 24 + p * 8, request.angles[p]);
  }
  StoreDouble(b, 48, request.frequency);
  StoreDouble(b, 56, request.reserved);
  // The stop flag takes bytes 64 and 65.
  StoreLe16(&b[64], request.stop);
  return b;
}

bool IsValidStandEcho(const TStandBytes& request, const TStandBytes& answer) {
  for (size_t at : kComparedDoubles)
    if (std::memcmp(request.data() + at, answer.data() + at, 8) != 0) return false;
  return true;
}

}  // namespace morvell
