#pragma once
// The trace file: one line per frame or failure, every byte as "%02x ".
// Password and key bytes are written as "** ", never in clear.
#include <cstddef>
#include <cstdint>
#include <string>

namespace io4710 {

inline constexpr long kTraceLimit = 0x100000;  // a larger file is started anew

// The line error mask the port reported last (shown in failure prefixes).
void setLastLineErrors(uint32_t mask);
uint32_t lastLineErrors();

// A prefix with the last line error mask put in, e.g. "    Read Error  %d : ".
std::string tracePrefix(const char* format);

// Writes one record when the trace is on. Bytes whose bit is set in
// `hidden` (bit i for byte i) are written as "** ".
void traceRecord(const std::string& prefix, const uint8_t* data, size_t length, uint32_t hidden = 0);

// Which bytes of an 18-byte request frame carry a secret (a code, a key or a
// password): those parameter bytes and the CRC, which would give them away.
uint32_t secretBytesOfRequest(const uint8_t* frame);

}  // namespace io4710
