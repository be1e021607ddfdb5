/*
 * Tests the options that narrow an injected fault: cmd= aims it at one command code, after= and
 * times= choose which occurrences it hits, and corrupt-record and alter-write damage one journal
 * slot or one written field. Each test builds a Harness from seed text, exchanges requests through
 * a client, and checks the answers, the line's log of the last request (heardBy, refusedBy,
 * writesIgnored, timing) and the device state. The last test checks that a rule's described text
 * parses back to the same description and that malformed texts are refused.
 */
#include <gtest/gtest.h>

#include <functional>

#include "devices/transducer/transducer.h"
#include "harness.h"

namespace morvell::sim::test {
namespace {

constexpr uint8_t kWriteEnable = 1, kSetAddress = 2, kReadData = 7, kIdentify = 8, kReadArchive = 31,
                  kWriteConfig = 43, kReadConfig = 44;
constexpr uint32_t kMask = 0xC0;  // 46 bytes on the line: header, a data packet, an end packet
constexpr size_t kAnswerSize = 46;

// An ASSERT failure here returns only from this helper; the calling test keeps running after it.
void inject(Harness& h, const std::string& fault, uint16_t address = 1) {
  std::string error;
  const auto rule = parseFault(fault, error);
  ASSERT_TRUE(rule) << fault << ": " << error;
  ASSERT_TRUE(h.line().injectFault(address, *rule));
}

// For mask 0xC0 the data is 34 bytes: 10 ride in the header, 14 in one full packet, and the last
// 10 plus CRC make a 12-byte end packet, so 2 start + 16 + 16 + 12 = 46; b[2] is the header's
// length byte, data + 4.
bool clean(const Bytes& b) { return b.size() == kAnswerSize && parseAnswer(b).valid && b[2] == 34 + 4; }

// Every kind aimed at command 7: a request of another code passes untouched
// and keeps the fault, the aimed command then shows it.
class AimedAtOneCommand : public ::testing::TestWithParam<const char*> {};

TEST_P(AimedAtOneCommand, OtherCommandsPassTheAimedOneFails) {
  Harness h("[transducer]\naddress = 1\n");
  auto c = h.client();
  inject(h, std::string(GetParam()) + " cmd=7");
  EXPECT_TRUE(parseAnswer(h.exchange(c, 1, kIdentify)).valid);
  // heardBy 1 means the identify reached the device with the fault left untouched.
  EXPECT_EQ(h.lastRequest().heardBy, 1);
  const Bytes hit = h.exchange(c, 1, kReadData, u32Params(kMask));
  const LoggedRequest entry = h.lastRequest();
  // A stall delays the answer instead of damaging it, so the log's timing is what shows it.
  if (std::string_view(GetParam()).starts_with("stall")) {
    EXPECT_GE(entry.done - entry.at, std::chrono::milliseconds(40));
  } else {
    EXPECT_FALSE(clean(hit)) << hexText(hit);
  }
  // Once the aimed command has hit it, the rule is gone, so a rule written without a count word
  // fires once here.
  h.line().withDevice(1, [](Device& d) { EXPECT_TRUE(d.faults().list().empty()); });
}

INSTANTIATE_TEST_SUITE_P(Kinds, AimedAtOneCommand,
                         ::testing::Values("silence", "garbage", "crc-header", "crc-packet", "crc-end", "short",
                                           "wrong-length", "stall ms=40", "disconnect ms=1", "babble ms=50"));

TEST(AimedFaults, AfterSkipsOccurrencesAndTimesCountsThem) {
  Harness h("[transducer]\naddress = 1\n");
  auto c = h.client();
  // after=1 lets the first command-7 request through, times=2 damages the next two, and the fourth
  // is clean; the identify requests in between are never counted as occurrences.
  inject(h, "crc-header cmd=7 after=1 times=2");
  std::vector<bool> seen;
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(parseAnswer(h.exchange(c, 1, kIdentify)).valid);  // never counted
    seen.push_back(clean(h.exchange(c, 1, kReadData, u32Params(kMask))));
  }
  EXPECT_EQ(seen, (std::vector<bool>{true, false, false, true}));
}

TEST(AimedFaults, APreCommandNeverUsesAFaultAimedAtTheWrite) {
  Harness h("[transducer]\naddress = 1\n");
  auto c = h.client();
  // Write enable (1) goes before set address (2); a rule aimed at 2 must silence only the
  // set-address request, so the address stays 1 until the repeated pair succeeds once the rule is
  // used up.
  inject(h, "silence once cmd=2");
  h.exchange(c, 1, kWriteEnable, params({0xA5}));
  EXPECT_EQ(h.lastRequest().heardBy, 1);
  h.exchange(c, 1, kSetAddress, params({1, 0, 9, 0}));
  EXPECT_EQ(h.lastRequest().heardBy, 0);
  EXPECT_TRUE(h.line().withDevice(1, [](Device&) {}));
  h.exchange(c, 1, kWriteEnable, params({0xA5}));
  h.exchange(c, 1, kSetAddress, params({1, 0, 9, 0}));
  EXPECT_TRUE(h.line().withDevice(9, [](Device&) {}));
}

TEST(AimedFaults, ASilencedPreCommandLeavesTheWriteRefused) {
  Harness h("[transducer]\naddress = 1\n");
  auto c = h.client();
  // With write enable silenced, write access is never granted, so the device refuses the set
  // address and keeps address 1.
  inject(h, "silence cmd=1");
  h.exchange(c, 1, kWriteEnable, params({0xA5}));
  h.exchange(c, 1, kSetAddress, params({1, 0, 9, 0}));
  EXPECT_EQ(h.lastRequest().refusedBy, 1);
  EXPECT_TRUE(h.line().withDevice(1, [](Device&) {}));
}

TEST(AimedFaults, IgnoredWriteAimedAtOneCommandLeavesOthersAlone) {
  Harness h("[transducer]\naddress = 1\n");
  auto c = h.client();
  inject(h, "ignore-writes cmd=43");
  h.exchange(c, 1, kWriteEnable, params({0xA5}));
  h.exchange(c, 1, kSetAddress, params({1, 0, 9, 0}));
  // Set address is command 2, not 43, so no write is ignored, and the device moves to address 9
  // for the requests below.
  EXPECT_EQ(h.lastRequest().writesIgnored, 0);
  h.exchange(c, 9, kWriteEnable, params({0xA5}));
  // The config write to the device, now at address 9, is the aimed command and is counted as
  // ignored.
  h.exchange(c, 9, kWriteConfig, params({0, 1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(h.lastRequest().writesIgnored, 1);
}

TEST(AimedFaults, CorruptRecordDamagesOneSlotOfOneJournalOnce) {
  Harness h("[transducer]\naddress = 1\narchive4_fill = 20\n");
  auto c = h.client();
  const auto read = [&] { return parseAnswer(h.exchange(c, 1, kReadArchive, params({4, 0, 0, 6, 0}))).data; };
  const Bytes before = read();
  ASSERT_EQ(before.size(), 6u * 16);
  // Damages slot 3 of journal 4 only; reading journal 9 in between must leave the rule unused.
  inject(h, "corrupt-record 3 archive=4");
  const Bytes other = parseAnswer(h.exchange(c, 1, kReadArchive, params({9, 0, 0, 6, 0}))).data;
  EXPECT_FALSE(other.empty());
  const Bytes damaged = read();
  ASSERT_EQ(damaged.size(), before.size());
  // With 16-byte records, i / 16 is the slot, so only bytes 48–63 differ, each one the bitwise
  // complement of the original.
  for (size_t i = 0; i < before.size(); ++i) {
    if (i / 16 == 3) EXPECT_EQ(damaged[i], static_cast<uint8_t>(~before[i])) << i;
    else EXPECT_EQ(damaged[i], before[i]) << i;
  }
  // The third read equals the first, so the damage showed on one read only.
  EXPECT_EQ(read(), before);
}

TEST(AimedFaults, AlterWriteKeepsAnotherValueInTheField) {
  Harness h("[transducer]\naddress = 1\n");
  auto c = h.client();
  inject(h, "alter-write field=config at=5 bytes=07");
  const auto write = [&](uint8_t tariffs) {
    h.exchange(c, 1, kWriteEnable, params({0xA5}));
    h.exchange(c, 1, kWriteConfig, params({0, 1, 2, 3, 4, tariffs, 6, 7, 8}));
    return parseAnswer(h.exchange(c, 1, kReadConfig)).data;
  };
  EXPECT_EQ(write(2), (Bytes{0, 1, 2, 3, 4, 7, 6, 7, 8}));
  // The second write keeps its own value 3, since the rule was used up by the first write.
  EXPECT_EQ(write(3), (Bytes{0, 1, 2, 3, 4, 3, 6, 7, 8}));
  // Command 43 never writes the setpoints field, so this rule never fires and byte 5 keeps the 4
  // written.
  inject(h, "alter-write field=setpoints");  // a field command 43 does not write
  EXPECT_EQ(write(4)[5], 4);
}

TEST(AimedFaults, TextFormRoundTrips) {
  for (const char* text : {"crc-end times=3 cmd=31 after=2", "corrupt-record 7 once archive=4 bytes=FF",
                           "alter-write once field=config at=5 bytes=07", "silence always cmd=1"}) {
    std::string error;
    const auto rule = parseFault(text, error);
    ASSERT_TRUE(rule) << text << ": " << error;
    const auto again = parseFault(describeFault(*rule), error);
    ASSERT_TRUE(again) << describeFault(*rule) << ": " << error;
    // The second description is compared with the first, not with the input, because the input
    // text need not match how describeFault writes it.
    EXPECT_EQ(describeFault(*again), describeFault(*rule));
  }
  std::string error;
  for (const char* bad : {"crc-end cmd=256", "silence times=0", "corrupt-record", "alter-write at=2", "short after=x"})
    EXPECT_FALSE(parseFault(bad, error)) << bad;
}

}  // namespace
}  // namespace morvell::sim::test
