/*
 * Decoding checks the start bytes and the CRC before reading the address, command and nine
 * parameters. Encoding lays out the same fields and appends the CRC.
 */
#include "line/request.h"

#include <algorithm>

#include "crc.h"

namespace morvell::sim {

std::optional<Request> decodeRequest(std::span<const uint8_t, kRequestSize> frame) {
  if (frame[0] != kStart1 || frame[1] != kStart2) return std::nullopt;
  // The CRC covers 14 bytes from offset 2, bytes 2..15.
  if (!io4710::crcMatches(frame.data() + 2, 14)) return std::nullopt;
  Request r;
  r.address = getU16(frame.data() + 4);
  r.command = frame[6];
  std::copy_n(frame.begin() + 7, kParamCount, r.params.begin());
  return r;
}

std::array<uint8_t, kRequestSize> encodeRequest(const Request& request) {
  // Zero-initialising keeps bytes 2 and 3 zero, as the frame requires.
  std::array<uint8_t, kRequestSize> f{};
  f[0] = kStart1;
  f[1] = kStart2;
  setU16(&f[4], request.address);
  f[6] = request.command;
  std::copy(request.params.begin(), request.params.end(), f.begin() + 7);
  // Writes the CRC into bytes 16 and 17.
  io4710::putCrc(f.data() + 2, 14, f.data() + 16);
  return f;
}

}  // namespace morvell::sim
