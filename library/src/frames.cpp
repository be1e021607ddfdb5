/*
 * Builds and sends the 18-byte request and reads the response as 16-byte packets, each with its
 * own CRC. frameReadAll repeats frameReadResponse until the expected bytes are delivered. Each
 * response first hunts the start bytes 05 64, then reads a header packet carrying up to 10 data
 * bytes and, for longer answers, data packets of up to 14. Every step updates the channel
 * statistics, the trace and the listener's gathered answer. A CRC error is recorded and reading
 * goes on to the answer's end, while the other failures return false at once.
 */
#include "frames.h"

#include <algorithm>
#include <cstring>

#include "crc.h"
#include "decode_le.h"
#include "errors.h"
#include "frame_trace.h"
#include "line_io.h"
#include "platform/clock.h"
#include "trace.h"

namespace io4710 {
namespace {

constexpr uint8_t kStart1 = 0x05;
constexpr uint8_t kStart2 = 0x64;

// Reads one packet; on a short read traces what came and fails.
bool readPacket(const ChannelRef& c, uint8_t* packet, size_t size) {
  // The packet is zeroed first so that a short read shows zeros, not stale bytes, in the trace.
  std::memset(packet, 0, size);
  size_t got = 0;
  const bool whole = readData(c, packet, size, &got);
  // Whatever arrived is given to the listener even when the read came up short.
  answerBytes(packet, got);
  if (whole) return true;
  answerVerdict(IO_FRAME_LENGTH);
  traceRecord(tracePrefix("    Read Error  %d : "), packet, size);
  return false;
}

void lengthError(const ChannelRef& c) {
  answerVerdict(IO_FRAME_LENGTH);
  c.stats->add(StatLengthErrors);
  traceRecord(tracePrefix("    SizeNotFit  %d : "), nullptr, 0);
}

}  // namespace

// Offsets 0-1 hold the start bytes, 4-5 the address low byte first, 6 the command and 7-15 nine
// parameter bytes. Offsets 16-17 hold the CRC over offsets 2-15, and offsets 2-3 stay zero. A null
// `params` leaves the parameters zero.
void buildRequest(uint8_t* frame, uint16_t address, uint8_t command, const uint8_t* params) {
  std::memset(frame, 0, kRequestSize);
  frame[4] = static_cast<uint8_t>(address & 0xFF);
  frame[5] = static_cast<uint8_t>(address >> 8);
  frame[6] = command;
  if (params) std::memcpy(frame + 7, params, 9);
  frame[0] = kStart1;
  frame[1] = kStart2;
  putCrc(frame + 2, 14, frame + 16);
}

// The start bytes and CRC are set again here so that any change to offsets 2-15 made after
// building is covered. The frame is traced whether or not it went out.
bool frameSendRequest(const ChannelRef& c, uint8_t* frame) {
  frame[0] = kStart1;
  frame[1] = kStart2;
  putCrc(frame + 2, 14, frame + 16);
  const bool sent = sendData(c, frame, kRequestSize);
  traceRequestFrame(c, frame, kRequestSize, sent);
  if (!sent) {
    static const uint8_t kFailed[2] = {0xF0, 0xF0};
    traceRecord("    ErrorCOMSend: ", kFailed, 2, 0, TraceWay::Out);
    return false;
  }
  traceRecord("  ", frame, kRequestSize, secretBytesOfRequest(frame), TraceWay::Out);
  c.stats->add(StatHeadersSent);
  return true;
}

bool frameFindStart(const ChannelRef& c) {
  c.stats->set(StatHunt1, 0);
  c.stats->set(StatHunt2, 0);
  c.stats->set(StatHunt3, 0);
  auto& clock = platform::clock();
  // The deadline stays 0 until the first byte arrives, so before then only readData's own timeout
  // ends the hunt.
  int64_t deadline = 0;  // set by the first byte: a slow device's wait is the read timeout's
  uint8_t seen[2] = {0, 0};  // the last two bytes
  size_t count = 0;
  for (;;) {
    if (count >= kHuntByteLimit || (count > 0 && clock.nowMs() > deadline)) {
      traceRecord(tracePrefix("    ErrorPoketHeadNotRead  %d : "), seen, 2);
      break;
    }
    uint8_t b = 0;
    if (!readData(c, &b, 1)) {
      answerVerdict(IO_FRAME_TIMEOUT);
      // The trace shows a zero followed by the low byte of how many bytes came before the line
      // went quiet.
      const uint8_t quiet[2] = {0x00, static_cast<uint8_t>(count & 0xFF)};
      traceRecord(tracePrefix("    ErrorPoketHeadNotRead  %d : "), quiet, 2);
      break;
    }
    answerBytes(&b, 1);
    if (count == 0) deadline = clock.nowMs() + kHuntTimeLimitMs;
    // The first three bytes seen are stored in the hunt statistics, showing what came instead of a
    // start.
    if (count < 3) c.stats->set(static_cast<Stat>(StatHunt1 + count), b);
    ++count;
    seen[0] = seen[1];
    seen[1] = b;
    // The last two bytes form a sliding window, so 05 64 ends the hunt wherever it falls. For
    // example, FF 05 64 matches at the third byte.
    if (count >= 2 && seen[0] == kStart1 && seen[1] == kStart2) return true;
  }
  answerVerdict(IO_FRAME_TIMEOUT);
  c.stats->add(StatStartNotFound);
  setLastError(ErrNoHeader);
  return false;
}

bool frameReadResponse(const ChannelRef& c, uint16_t* addressOut, uint8_t* destination, size_t expected,
                       size_t& counted, bool& crcGood) {
  if (!frameFindStart(c)) return false;
  uint8_t header[kPacketSize];
  if (!readPacket(c, header, kPacketSize)) return false;
  c.stats->add(StatHeaderPackets);
  // A bad header CRC does not stop the read. The answer is still read to its end, and the failure
  // reaches frameReadAll through crcGood.
  const bool headerGood = crcMatches(header, 14);
  if (!headerGood) {
    crcGood = false;
    answerVerdict(IO_FRAME_CRC);
    c.stats->add(StatHeaderCrcErrors);
    traceRecord(tracePrefix("    ErrorCRCHeadPocket  %d : "), header, kPacketSize);
  }
  // Byte 0 holds the answer's length, which is the data bytes plus 4. A header alone gives 14.
  const size_t length = header[0];
  c.stats->set(StatLastLength, static_cast<uint32_t>(length));
  if (length < 14) lengthError(c);
  if (headerGood) answerResponder(le::u16(header + 2));
  if (addressOut && headerGood) *addressOut = le::u16(header + 2);
  if (headerGood) traceRecord("        ", header, kPacketSize);

  // Up to 10 expected bytes fit in the header. Any length of at least expected + 4 is accepted
  // there, and only `expected` bytes are copied.
  const size_t first = std::min(expected, kHeaderData);
  if (expected <= kHeaderData && length < expected + 4) {
    // Fewer data bytes than asked: the unused header positions are not data.
    if (length >= 14) lengthError(c);  // a length below 14 was counted above
    return false;
  }
  std::memcpy(destination, header + 4, first);
  counted += first;
  if (expected <= kHeaderData) {
    c.stats->add(StatResponsesComplete);
    return true;
  }
  // Longer answers need an exact length. For example, expected 30 needs 34, which leaves 20 bytes
  // after the header: one full packet of 14 and an end packet of 6 plus its 2 CRC bytes. The
  // `length < 4` test keeps the subtraction from wrapping.
  if (length < 4 || length - 4 != expected) {
    lengthError(c);
    return false;
  }
  size_t remaining = length - 14;
  uint8_t* out = destination + first;
  uint8_t packet[kPacketSize];
  while (remaining > 0) {
    const bool full = remaining >= kPacketData;
    const size_t data = full ? kPacketData : remaining;
    if (!readPacket(c, packet, data + 2)) return false;
    c.stats->add(full ? StatDataPackets : StatEndPackets);
    // Data packets carry only data and a 2-byte CRC. The data is kept even when its CRC fails, so
    // the rest of the answer stays in step.
    if (!crcMatches(packet, data)) {
      crcGood = false;
      answerVerdict(IO_FRAME_CRC);
      c.stats->add(full ? StatDataCrcErrors : StatEndCrcErrors);
      traceRecord(tracePrefix(full ? "    ErrorCRCDataPocket  %d : " : "    ErrorCRCEndPocket  %d : "), packet,
                  data + 2);
    } else {
      traceRecord("           ", packet, data + 2);
    }
    std::memcpy(out, packet, data);
    out += data;
    counted += data;
    remaining -= data;
  }
  c.stats->add(StatResponsesComplete);
  return true;
}

// crcGood spans every response, so one CRC error fails the whole read, but only after all bytes
// have been taken in. `addressOut` ends with the responder of the last good header.
bool frameReadAll(const ChannelRef& c, uint16_t* addressOut, uint8_t* buffer, size_t expected) {
  bool crcGood = true;
  while (expected > 0) {
    c.stats->set(StatExpected, static_cast<uint32_t>(expected));
    size_t counted = 0;
    const bool ok = frameReadResponse(c, addressOut, buffer, expected, counted, crcGood);
    c.stats->set(StatReceived, static_cast<uint32_t>(counted));
    // Each response delivers part of the answer, and the buffer and the remaining count advance by
    // that part.
    if (!ok || counted == 0) return false;
    buffer += counted;
    expected -= counted;
  }
  return crcGood;
}

}  // namespace io4710
