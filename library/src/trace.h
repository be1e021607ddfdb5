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

// Which way a record's bytes went: a request sent, or what came from the line.
enum class TraceWay { Out, In };

// Writes one record when the trace is on. Bytes whose bit is set in
// `hidden` (bit i for byte i) are written as "** ". With stamps asked for,
// the line starts with the monotonic time in seconds (microseconds, the
// clock of the frame listener's records) and ">" or "<" for the way.
void traceRecord(const std::string& prefix, const uint8_t* data, size_t length, uint32_t hidden = 0,
                 TraceWay way = TraceWay::In);

// The text a record is written as, line end included.
std::string traceLine(const std::string& prefix, const uint8_t* data, size_t length, uint32_t hidden, TraceWay way,
                      bool stamped, int64_t timeUs);

// Which bytes of an 18-byte request frame carry a secret (a code, a key or a
// password): those parameter bytes and the CRC, which would give them away.
uint32_t secretBytesOfRequest(const uint8_t* frame);

}  // namespace io4710
