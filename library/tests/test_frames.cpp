// Request frames, the CRC and the reading of responses, on a fake line.
#include <gtest/gtest.h>

#include "crc.h"
#include "errors.h"
#include "fake_line.h"
#include "frames.h"
#include "io4710.h"

using namespace io4710;
using namespace io4710::testing;

TEST(Crc, KnownValues) {
  const uint8_t text[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
  // For the nine digit characters, crc16 gives 0xB21B, and _CalcCRC returns the same two bytes
  // swapped.
  EXPECT_EQ(crc16(text, 9), 0xB21B);
  EXPECT_EQ(_CalcCRC(text, 9), 0x1BB2);  // bytes exchanged: little-endian storage gives line order
}

TEST(Crc, BroadcastIdentifyFrame) {
  uint8_t frame[18];
  const uint8_t zeros[9] = {};
  // Address 0x00FF travels low byte first at offsets 4 and 5, command 8 at offset 6, and the nine
  // parameter bytes at 7 to 15, with the CRC in the last two bytes.
  buildRequest(frame, 0x00FF, 8, zeros);
  const Bytes expected = {0x05, 0x64, 0x00, 0x00, 0xFF, 0x00, 0x08, 0x00, 0x00,
                          0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x62, 0xE3};
  EXPECT_EQ(Bytes(frame, frame + 18), expected);
}

class Responses : public FakeLineTest {
 protected:
  ChannelRef channel() { return findChannel(handle); }
  // Counters come from the channel behind the fixture's handle.
  uint32_t stat(Stat s) { return channel().stats->get(s); }
  // Distinct byte values make any misplaced byte show up in the comparison.
  Bytes data(size_t n) {
    Bytes d(n);
    for (size_t i = 0; i < n; ++i) d[i] = static_cast<uint8_t>(0x10 + i);
    return d;
  }
};

TEST_F(Responses, PacketCountsByLength) {
  struct Case {
    size_t n;
    uint32_t dataPackets, endPackets;
  } cases[] = {{10, 0, 0}, {24, 1, 0}, {25, 1, 1}, {3, 0, 0}, {38, 2, 0}, {52, 3, 0}, {53, 3, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    // Zeroed per case so every counter reflects a single response.
    comSetZeroStatIO(handle);
    transport->feed(makeResponse(0x21, data(c.n)));
    Bytes out(c.n);
    uint16_t address = 0;
    ASSERT_TRUE(frameReadAll(channel(), &address, out.data(), c.n));
    EXPECT_EQ(out, data(c.n));
    EXPECT_EQ(address, 0x21);
    EXPECT_EQ(stat(StatHeaderPackets), 1u);
    EXPECT_EQ(stat(StatDataPackets), c.dataPackets);
    EXPECT_EQ(stat(StatEndPackets), c.endPackets);
    EXPECT_EQ(stat(StatResponsesComplete), 1u);
    EXPECT_EQ(stat(StatExpected), c.n);
    EXPECT_EQ(stat(StatReceived), c.n);
    // The length byte is the data count plus 4, so 10 data bytes give 14.
    EXPECT_EQ(stat(StatLastLength), c.n + 4);
  }
}

TEST_F(Responses, GarbageBeforeStartIsSkipped) {
  // A 0x05 not followed by the right second byte starts nothing. The hunt counters record the
  // first three bytes skipped, in order.
  Bytes line = {0x05, 0x33, 0x77};  // a lone 05 followed by another byte
  const Bytes response = makeResponse(1, data(10));
  line.insert(line.end(), response.begin(), response.end());
  transport->feed(line);
  Bytes out(10);
  ASSERT_TRUE(frameReadAll(channel(), nullptr, out.data(), 10));
  EXPECT_EQ(out, data(10));
  EXPECT_EQ(stat(StatHunt1), 0x05u);
  EXPECT_EQ(stat(StatHunt2), 0x33u);
  EXPECT_EQ(stat(StatHunt3), 0x77u);
}

TEST_F(Responses, SilenceIsStartNotFound) {
  Bytes out(10);
  EXPECT_FALSE(frameReadAll(channel(), nullptr, out.data(), 10));
  EXPECT_EQ(errGetLastError(), ErrNoHeader);
  EXPECT_EQ(stat(StatStartNotFound), 1u);
  EXPECT_EQ(stat(StatEmptyReads), 1u);
}

TEST_F(Responses, BabblingLineEndsTheHunt) {
  transport->feed(Bytes(kHuntByteLimit + 100, 0x05));
  Bytes out(10);
  EXPECT_FALSE(frameReadAll(channel(), nullptr, out.data(), 10));
  EXPECT_EQ(errGetLastError(), ErrNoHeader);
  // Each 0x05 is read singly and never completes a start, so the hunt stops after exactly
  // kHuntByteLimit reads.
  EXPECT_EQ(transport->readCalls, kHuntByteLimit);
}

// The wait for the first byte is the channel's read timeout, however long;
// the bound on a babbling line runs from the first byte.
TEST_F(Responses, HuntBoundCountsFromTheFirstByte) {
  ManualClock manual(log);
  platform::setClock(&manual);
  struct Case {
    const char* what;
    int64_t firstByteMs;  // how long the device took to start answering
    int64_t perByteMs;
    Bytes line;
    bool heard;
    size_t maxReads;
  } cases[] = {
      {"slow device inside a long timeout", 3500, 1, makeResponse(1, data(10)), true, 64},
      {"slow start, then babble", 5000, 10, Bytes(2000, 0x05), false, 302},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    transport->readCalls = 0;
    // Each read advances the manual clock: by firstByteMs while n is 0, otherwise by perByteMs.
    // The whole case therefore runs in simulated time.
    transport->beforeRead = [&](size_t n) { manual.now += n == 0 ? c.firstByteMs : c.perByteMs; };
    transport->feed(c.line);
    Bytes out(10);
    EXPECT_EQ(frameReadAll(channel(), nullptr, out.data(), 10), c.heard);
    if (c.heard) {
      EXPECT_EQ(out, data(10));
    }
    EXPECT_LE(transport->readCalls, c.maxReads);
    // The read counts show that 3.5 s or 5 s spent before the first byte does not count against
    // the hunt. Babble at 10 ms a byte ends within 290 to 302 reads instead of running through all
    // 2000 bytes.
    EXPECT_GE(transport->readCalls, c.heard ? 3u : 290u);
    Bytes rest(4096);
    // Drained so leftover babble cannot reach the next case.
    transport->read(rest.data(), rest.size());  // drain what the case left
  }
  transport->beforeRead = nullptr;
  platform::setClock(&clock);
}

TEST_F(Responses, CrcErrorsReadToTheEndThenFail) {
  struct Case {
    char where;
    size_t n;
    Stat counter;
  } cases[] = {{'h', 10, StatHeaderCrcErrors}, {'h', 25, StatHeaderCrcErrors}, {'d', 25, StatDataCrcErrors},
               {'e', 25, StatEndCrcErrors}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.where) + std::to_string(c.n));
    comSetZeroStatIO(handle);
    // The last argument picks which packet's CRC is corrupted: header, data or end.
    transport->feed(makeResponse(1, data(c.n), -1, c.where));
    Bytes out(c.n);
    EXPECT_FALSE(frameReadAll(channel(), nullptr, out.data(), c.n));
    EXPECT_EQ(out, data(c.n));  // the data still reach the caller
    EXPECT_EQ(stat(c.counter), 1u);
    EXPECT_EQ(stat(StatResponsesComplete), 1u);  // read to its end: the line is clean
    Bytes rest(1);
    // Nothing is left on the line after the failed read.
    EXPECT_EQ(transport->read(rest.data(), 1), 0u);
  }
}

TEST_F(Responses, LengthMismatchFailsWithoutReadingFurther) {
  // The length byte is forced to 20 while 24 data bytes follow, so the header disagrees with what
  // was asked.
  Bytes response = makeResponse(1, data(24), 20);
  transport->feed(response);
  Bytes out(24);
  EXPECT_FALSE(frameReadAll(channel(), nullptr, out.data(), 24));
  EXPECT_EQ(stat(StatLengthErrors), 1u);
  EXPECT_EQ(stat(StatDataPackets), 0u);
  Bytes rest(16);
  // These 16 bytes are the 14-byte data packet and its 2 CRC bytes, left unread.
  EXPECT_EQ(transport->read(rest.data(), 16), 16u);  // the data packet is still waiting
}

// A header-only answer must carry at least the bytes asked for: the unused
// header positions are not data.
TEST_F(Responses, ShortHeaderOnlyAnswerIsALengthError) {
  struct Case {
    size_t asked, sent;
    bool ok;
  } cases[] = {{10, 4, false}, {10, 9, false}, {2, 0, false}, {9, 1, false}, {2, 2, true}, {9, 10, true},
               {10, 10, true}, {5, 24, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.asked) + " asked, " + std::to_string(c.sent) + " sent");
    comSetZeroStatIO(handle);
    transport->feed(makeResponse(1, data(c.sent)));
    Bytes out(c.asked);
    EXPECT_EQ(frameReadAll(channel(), nullptr, out.data(), c.asked), c.ok);
    // A length byte below 14 (fewer than 10 data bytes) is always counted. The read still succeeds
    // when at least the asked bytes came, as with 2 asked and 2 sent.
    EXPECT_EQ(stat(StatLengthErrors), c.sent < 10 ? 1u : 0u);  // a length byte below 14 always counts
    Bytes rest(64);
    transport->read(rest.data(), rest.size());
  }
}

TEST_F(Responses, ShortPacketCountsAShortRead) {
  Bytes response = makeResponse(1, data(25));
  // Cutting the end packet's last two bytes leaves the reader waiting for bytes that never come.
  response.erase(response.end() - 2, response.end());  // end packet cut short
  transport->feed(response);
  Bytes out(25);
  EXPECT_FALSE(frameReadAll(channel(), nullptr, out.data(), 25));
  EXPECT_EQ(errGetLastError(), ErrShortRead);
  EXPECT_EQ(stat(StatShortReads), 1u);
  EXPECT_EQ(stat(StatFailedReads), 1u);
  EXPECT_EQ(stat(StatResponsesComplete), 0u);
}

TEST_F(Responses, RawSendAndReadCountBytes) {
  const uint8_t text[] = {1, 2, 3};
  EXPECT_EQ(_comSendData(handle, text, 3), 1);
  EXPECT_EQ(stat(StatBytesSent), 3u);
  transport->feed({9, 8});
  uint8_t in[4];
  EXPECT_EQ(_comReadData(handle, in, 2), 1);
  EXPECT_EQ(stat(StatBytesReceived), 2u);
  transport->failWrites = true;
  EXPECT_EQ(_comSendData(handle, text, 3), 0);
  EXPECT_EQ(stat(StatFailedWrites), 1u);
  // The two fed bytes are already consumed, so a 4-byte read gets nothing and counts an empty
  // read.
  EXPECT_EQ(_comReadData(handle, in, 4), 0);
  EXPECT_EQ(stat(StatEmptyReads), 1u);
  EXPECT_EQ(errGetLastError(), ErrShortRead);
}

TEST(Errors, TextsAndClear) {
  EXPECT_STREQ(errGetTextError(6), "Параметр для функции неверен");
  EXPECT_STREQ(errGetTextError(0), "OK");
  // An unknown code gives an empty string rather than null.
  EXPECT_STREQ(errGetTextError(42), "");
  // CP866: "П" is 0x8F, "а" is 0xA0, "р" is 0xE0.
  const char* oem = errGetTextErrorOEM(6);
  EXPECT_EQ(static_cast<uint8_t>(oem[0]), 0x8F);
  EXPECT_EQ(static_cast<uint8_t>(oem[1]), 0xA0);
  EXPECT_EQ(static_cast<uint8_t>(oem[2]), 0xE0);
  io4710::setLastError(6);
  // errClear returns the error it clears, then the last error reads 0.
  EXPECT_EQ(errClear(), 6);
  EXPECT_EQ(errGetLastError(), 0);
}
