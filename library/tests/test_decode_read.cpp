// The data reads over a scripted line.
#include <gtest/gtest.h>

#include <cstring>

#include "fake_line.h"
#include "io4710.h"

using namespace io4710::testing;

namespace {

const Bytes kIdentity = {0x47, 0x10, 0x05, 0x33, 0x21, 0x14, 0x00, 0x01, 0x00, 0x01};  // variant 05, version 20

// Fields are little-endian. Bytes 0–1 give the 49152 period (0xC000) that frequency decodes from.
// Byte 2 (0x0F) lands in state[0]. Bytes 7–8 give 3654 (0x0E46) for the analog current. The last
// byte is the error code.
Bytes statusBlock() { return {0x00, 0xC0, 0x0F, 0, 0, 0, 0, 0x46, 0x0E, 0x02}; }  // 49152, 3654

class DecodeRead : public FakeLineTest {};

TEST_F(DecodeRead, GetDataSendsTheMaskAndReadsItsSize) {
  Bytes data;
  // Bit 0x40 is 24 bytes and bit 0x80 is 10, so mask 0xC0 reads 34. Counting byte values make
  // every offset checkable with memcmp.
  for (int k = 0; k < 24 + 10; ++k) data.push_back(static_cast<uint8_t>(k));
  transport->feed(makeResponse(4, data));
  uint8_t buffer[34] = {};
  ASSERT_EQ(ipcGetData(handle, 4, 0xC0, buffer, sizeof buffer), 1);
  // Command 7 carries the mask as four bytes, lowest first.
  EXPECT_EQ(log.writes().at(0), makeRequest(4, 7, {0xC0, 0x00, 0x00, 0x00}));
  EXPECT_EQ(0, std::memcmp(buffer, data.data(), data.size()));
}

TEST_F(DecodeRead, GetDataRefusesASmallBufferWithoutSending) {
  uint8_t buffer[47];
  errClear();
  // Mask 0x3F needs 48 bytes. One byte short fails with error 3 before anything is sent, and a
  // null buffer of full size fails with error 6, also unsent.
  EXPECT_EQ(ipcGetData(handle, 4, 0x3F, buffer, sizeof buffer), 0);
  EXPECT_EQ(errGetLastError(), 3);
  EXPECT_TRUE(log.writes().empty());
  errClear();
  EXPECT_EQ(ipcGetData(handle, 4, 0x3F, nullptr, 48), 0);
  EXPECT_EQ(errGetLastError(), 6);
  EXPECT_TRUE(log.writes().empty());
}

TEST_F(DecodeRead, BitsAboveTheBlocksTravelButCountNothing) {
  transport->feed(makeResponse(4, statusBlock()));
  uint8_t buffer[10] = {};
  // Bit 0x100000 is forwarded in the third mask byte but adds no bytes, so the 10-byte buffer for
  // the status block still suffices.
  ASSERT_EQ(ipcGetData(handle, 4, 0x80 | 0x100000, buffer, sizeof buffer), 1);
  EXPECT_EQ(log.writes().at(0), makeRequest(4, 7, {0x80, 0x00, 0x10, 0x00}));
  EXPECT_EQ(buffer[9], 0x02);
}

TEST_F(DecodeRead, RealDataReadsTheIdentityThenDecodes) {
  transport->feed(makeResponse(4, kIdentity));
  transport->feed(makeResponse(4, statusBlock()));
  TRealStatus status{};
  // The decoded read first asks for the identity with command 8, then for the data with command 7,
  // so the identity can choose the scaling.
  ASSERT_EQ(ipcGetRealData(handle, 4, 0x80, &status, sizeof status), 1);
  const auto w = log.writes();
  ASSERT_EQ(w.size(), 2u);
  EXPECT_EQ(w[0], makeRequest(4, 8));
  EXPECT_EQ(w[1], makeRequest(4, 7, {0x80}));
  EXPECT_DOUBLE_EQ(+status.frequency, 50.0);
  EXPECT_EQ(+status.state[0], 0x0F);
  EXPECT_DOUBLE_EQ(+status.analogCurrent, 3654 / 183.7308);
  EXPECT_EQ(+status.error, 0x02);
}

TEST_F(DecodeRead, RealDataFailures) {
  // 22 bytes are enough for the decoded status block; 21 are not.
  uint8_t out[22];
  // Nothing is fed, so the identity request gets no answer and the data request is never sent.
  EXPECT_EQ(ipcGetRealData(handle, 4, 0x80, out, sizeof out), 0);  // no identity
  EXPECT_EQ(log.writes().size(), 1u);

  log.clear();
  errClear();
  transport->feed(makeResponse(4, kIdentity));
  EXPECT_EQ(ipcGetRealData(handle, 4, 0x80, out, 21), 0);
  EXPECT_EQ(errGetLastError(), 3);
  EXPECT_EQ(log.writes().size(), 1u);  // the data were not asked for

  log.clear();
  transport->feed(makeResponse(4, kIdentity));
  EXPECT_EQ(ipcGetRealData(handle, 4, 0x80, out, sizeof out), 0);  // the data never came
  EXPECT_EQ(log.writes().size(), 2u);
}

}  // namespace
