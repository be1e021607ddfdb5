// Address commands over a scripted line.
#include <gtest/gtest.h>

#include "fake_line.h"
#include "io4710.h"

using namespace io4710::testing;

namespace {

class Addresses : public FakeLineTest {};

// The read is command 3 sent to 0xFF with no parameter bytes, so any device on the line may answer
// it.
TEST_F(Addresses, ReadTakesTheAddressOfTheAnsweringDevice) {
  // The data bytes claim 0x0099; the header says who answered.
  transport->feed(makeResponse(0x0042, {0x99, 0x00, 0, 0, 0, 0, 0, 0, 0, 0}));
  uint16_t address = 0;
  ASSERT_EQ(ipcGetAddress(handle, 0xFF, &address), 1);
  EXPECT_EQ(address, 0x0042);
  EXPECT_EQ(log.writes().at(0), makeRequest(0xFF, 3));

  // Nothing is fed, so the line stays silent. Both variants return 0 and leave the output as it
  // was (7 stays 7). A call with a null output pointer also returns 0, and the last error reads 6
  // afterwards.
  address = 7;
  EXPECT_EQ(kvGetAddress(handle, 0xFF, &address), 0);  // silent line
  EXPECT_EQ(address, 7);
  EXPECT_EQ(ipcGetAddress(handle, 0xFF, nullptr), 0);
  EXPECT_EQ(errGetLastError(), 6);
}

TEST_F(Addresses, SetSendsWriteEnableThenBothAddresses) {
  // A set expects no answer and sends two writes. The first is a write enable, with command byte 1
  // at offset 6. The second is command 2 to the old address, carrying the old and then the new
  // address, each little-endian: 0x0012 becomes 12 00 and 0x0134 becomes 34 01.
  ASSERT_EQ(ipcSetAddress(handle, 0x0012, 0x0134), 1);
  const auto w = log.writes();
  ASSERT_EQ(w.size(), 2u);
  EXPECT_EQ(w[0][6], 1);  // write enable
  EXPECT_EQ(w[1], makeRequest(0x0012, 2, {0x12, 0x00, 0x34, 0x01}));
  log.clear();
  // The kv variant sends the same pair of writes, so at(1) skips its write enable and checks
  // command 2.
  ASSERT_EQ(kvSetAddress(handle, 0x00FF, 0x0005), 1);
  EXPECT_EQ(log.writes().at(1), makeRequest(0x00FF, 2, {0xFF, 0x00, 0x05, 0x00}));
}

TEST_F(Addresses, ChangeReadsSetsWaitsAndConfirms) {
  // Change reads at the given address and takes 0x0007 from the answer's header. It sets the
  // address there, then confirms with a read at 0x20. That makes four writes: read, write enable,
  // set, confirming read. Between the set and the confirming read come pauses of 35 and 500 ms.
  transport->feed(makeResponse(0x0007, Bytes(10, 0)));  // the read at the old address
  transport->feed(makeResponse(0x0020, Bytes(10, 0)));  // the confirming read
  ASSERT_EQ(ipcChangeAddress(handle, 0xFF, 0x20), 1);
  const auto w = log.writes();
  ASSERT_EQ(w.size(), 4u);
  EXPECT_EQ(w[0], makeRequest(0xFF, 3));
  EXPECT_EQ(w[2], makeRequest(0x07, 2, {0x07, 0x00, 0x20, 0x00}));  // sent to the address read
  EXPECT_EQ(w[3], makeRequest(0x20, 3));
  EXPECT_NE(log.summary().find("W2 S35 S500 W3"), std::string::npos) << log.summary();
}

TEST_F(Addresses, KvChangeDoesNotWait) {
  // This is the same flow and the same two answers as the ipc variant, but the summary has no 500
  // ms pause.
  transport->feed(makeResponse(0x0007, Bytes(10, 0)));
  transport->feed(makeResponse(0x0020, Bytes(10, 0)));
  ASSERT_EQ(kvChangeAddress(handle, 0x07, 0x20), 1);
  EXPECT_EQ(log.summary().find("S500"), std::string::npos) << log.summary();
}

TEST_F(Addresses, ChangeStopsWhenNoDeviceAnswersAtTheOldAddress) {
  // The first read goes unanswered, so the change stops there: no write enable and no set follow
  // it.
  EXPECT_EQ(ipcChangeAddress(handle, 0x07, 0x20), 0);
  const auto w = log.writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0], makeRequest(0x07, 3));
}

TEST_F(Addresses, ChangeFailsWhenNothingAnswersAtTheNewAddress) {
  // Only the old-address read is answered. All four writes still go out, and the silent confirming
  // read makes the change fail.
  transport->feed(makeResponse(0x0007, Bytes(10, 0)));
  EXPECT_EQ(ipcChangeAddress(handle, 0x07, 0x20), 0);
  EXPECT_EQ(log.writes().size(), 4u);
}

}  // namespace
