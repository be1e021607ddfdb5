/*
 * Tests the 35-byte coefficient block of the transducer. It is read in four parts with commands 10
 * to 13 and written with commands 14 to 17, which need write enable (command 1) and factory unlock
 * (command 9) first. The seed fills the block with 0, 1, 2 … 34, so each changed byte stands out
 * against its offset. Further tests show the pre-commands, the half selector, seed faults and the
 * variant 0x03 exception deciding which bytes change. The last test checks that the block, its
 * error words and the true words survive a seed save and restore.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "devices/transducer/transducer.h"
#include "harness.h"

namespace morvell::sim::test {
namespace {

using transducer::Transducer;
// Pre-command codes, sent before every write below that needs them.
constexpr uint8_t kWriteEnable = 1, kFactoryUnlock = 9;

// 00 01 02 ... 22: every byte of the block tells its offset.
const char* const kCountingBlock =
    "000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F202122";

// The same bytes as kCountingBlock: byte i holds i, for i from 0 to 34.
Bytes countingBlock() {
  Bytes b;
  for (uint8_t i = 0; i < 35; ++i) b.push_back(i);
  return b;
}

// Joins the answers of commands 10, 11, 12 and 13 into one block: phase groups at offsets 0, 10
// and 20, then the frequency group at 30 to 34. An invalid answer is reported but its data is
// still appended.
Bytes readBlock(Harness& h, RawClient& c) {
  Bytes block;
  for (uint8_t code : {10, 11, 12, 13}) {
    const auto a = parseAnswer(h.exchange(c, 1, code));
    EXPECT_TRUE(a.valid) << "command " << int(code);
    block.insert(block.end(), a.data.begin(), a.data.end());
  }
  return block;
}

// Commands 10-12 answer the 10 bytes of a phase group, 13 the 5 bytes of the frequency group.
TEST(CoefficientBlock, ReadsInFourParts) {
  Harness h(std::string("[transducer]\naddress = 1\ncoefficients = ") + kCountingBlock + "\n");
  auto c = h.client();
  EXPECT_EQ(readBlock(h, c), countingBlock());
}

// One write scenario, with flags choosing which pre-commands are sent before the write of the
// given command and parameters.
struct WriteCase {
  const char* name;
  std::string seed;  // extra seed lines of the transducer
  bool writeEnable, factoryUnlock;
  uint8_t command;
  std::array<uint8_t, kParamCount> p;
  std::map<size_t, uint8_t> changed;  // block offsets that the write leaves changed
};

class CoefficientWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(CoefficientWrite, ChangesItsBytesOnlyBehindItsPreCommands) {
  const auto& s = GetParam();
  Harness h(std::string("[transducer]\naddress = 1\ncoefficients = ") + kCountingBlock + "\n" + s.seed);
  auto c = h.client();
  // Write enable goes before factory unlock, and both go before the write itself.
  if (s.writeEnable) h.exchange(c, 1, kWriteEnable, params({0xA5}));
  if (s.factoryUnlock) h.exchange(c, 1, kFactoryUnlock, u32Params(0x4D6F7276));
  EXPECT_TRUE(h.exchange(c, 1, s.command, s.p).empty());  // writes go unanswered
  Bytes expected = countingBlock();
  // An empty changed map means the block must read back exactly as seeded.
  for (const auto& [at, v] : s.changed) expected[at] = v;
  EXPECT_EQ(readBlock(h, c), expected);
}

// Byte 0 selects the half: 0x00 writes six bytes to a group's offsets 0 to 5, and 0xFF writes four
// bytes to offsets 6 to 9. For example, command 16 with the second half puts 0xD1 at 20 + 6 = 26.
// The 0xEE bytes are never written into the block.
const std::array<uint8_t, kParamCount> kFirstHalf{0x00, 0xA1, 0xA2, 0xB1, 0xB2, 0xC1, 0xC2, 0xEE, 0xEE};
const std::array<uint8_t, kParamCount> kSecondHalf{0xFF, 0xD1, 0xD2, 0xE1, 0xE2, 0xEE, 0xEE, 0xEE, 0xEE};
// The frequency group has no half selector; its five bytes land at offsets 30 to 34.
const std::array<uint8_t, kParamCount> kFrequencyGroup{0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xEE, 0xEE, 0xEE, 0xEE};
const std::map<size_t, uint8_t> kFirstHalfOfB{{10, 0xA1}, {11, 0xA2}, {12, 0xB1}, {13, 0xB2}, {14, 0xC1}, {15, 0xC2}};
const std::map<size_t, uint8_t> kFrequencyBytes{{30, 0xF1}, {31, 0xF2}, {32, 0xF3}, {33, 0xF4}, {34, 0xF5}};

// Variant 0x03 takes the frequency write without factory unlock but not without write enable. Half
// byte 0x01 changes nothing, ignore-writes blocks the write, and alter-write puts 0x77 at offset
// 13 in place of 0xB2.
INSTANTIATE_TEST_SUITE_P(
    Forms, CoefficientWrite,
    ::testing::Values(
        WriteCase{"GroupAFirstHalf", "", true, true, 14, kFirstHalf,
                  {{0, 0xA1}, {1, 0xA2}, {2, 0xB1}, {3, 0xB2}, {4, 0xC1}, {5, 0xC2}}},
        WriteCase{"GroupBFirstHalf", "", true, true, 15, kFirstHalf, kFirstHalfOfB},
        WriteCase{"GroupCSecondHalf", "", true, true, 16, kSecondHalf, {{26, 0xD1}, {27, 0xD2}, {28, 0xE1}, {29, 0xE2}}},
        WriteCase{"GroupWithoutFactoryUnlock", "", true, false, 15, kFirstHalf, {}},
        WriteCase{"GroupWithoutWriteEnable", "", false, true, 14, kSecondHalf, {}},
        WriteCase{"GroupWithUnknownHalf", "", true, true, 14, params({0x01, 0xA1, 0xA2}), {}},
        WriteCase{"FrequencyGroup", "", true, true, 17, kFrequencyGroup, kFrequencyBytes},
        WriteCase{"FrequencyGroupWithoutFactoryUnlock", "", true, false, 17, kFrequencyGroup, {}},
        WriteCase{"FrequencyGroupOnVariant03", "variant = 0x03\n", true, false, 17, kFrequencyGroup, kFrequencyBytes},
        WriteCase{"FrequencyGroupOnVariant03WithoutWriteEnable", "variant = 0x03\n", false, false, 17, kFrequencyGroup, {}},
        WriteCase{"IgnoredWrite", "fault = ignore-writes always\n", true, true, 15, kFirstHalf, {}},
        WriteCase{"AlteredWrite", "fault = alter-write always field=coefficients at=13 bytes=77\n", true, true, 15,
                  kFirstHalf, {{10, 0xA1}, {11, 0xA2}, {12, 0xB1}, {13, 0x77}, {14, 0xC1}, {15, 0xC2}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The block and the true words travel through save: the errors until a
// write fixes true words, then the true words themselves.
TEST(CoefficientBlock, SavedWithItsTrueWords) {
  // One phase_error value is saved as the same value for all three phases, as the check on
  // "0.5,0.5,0.5" shows.
  Harness h(std::string("[transducer]\naddress = 1\ngain_error = 3,-2,1.5\nphase_error = 0.5\ncoefficients = ") +
            kCountingBlock + "\n");
  auto c = h.client();
  std::map<std::string, std::string> before, after;
  std::vector<std::pair<std::string, std::string>> entries;
  // Snapshots the seed entries into a map and keeps the raw list in entries, so the later restore
  // replays the most recent snapshot.
  const auto take = [&](std::map<std::string, std::string>& m) {
    h.line().with<Transducer>(1, [&](Transducer& t) {
      entries = t.seedEntries();
      for (const auto& [k, v] : entries) m[k] = v;
    });
  };
  take(before);
  EXPECT_EQ(before["coefficients"], hexText(countingBlock()));
  EXPECT_EQ(before["gain_error"], "3,-2,1.5");
  EXPECT_EQ(before["phase_error"], "0.5,0.5,0.5");
  EXPECT_EQ(before.count("true_coefficients"), 0u);

  h.exchange(c, 1, kWriteEnable, params({0xA5}));
  h.exchange(c, 1, kFactoryUnlock, u32Params(0x4D6F7276));
  // Once this write has fixed the true words, gain_error drops out of the saved entries and
  // true_coefficients takes its place.
  h.exchange(c, 1, 14, kFirstHalf);
  take(after);
  EXPECT_EQ(after.count("gain_error"), 0u);
  ASSERT_EQ(after.count("true_coefficients"), 1u);

  // A fresh transducer is configured from the entries saved after the write; its block, true words
  // and show line must match that snapshot.
  Transducer restored;
  std::string error;
  for (const auto& [k, v] : entries) ASSERT_TRUE(restored.configure(k, v, error)) << k << ": " << error;
  EXPECT_EQ(hexText(Bytes(restored.coefficients().begin(), restored.coefficients().end())), after["coefficients"]);
  bool saved = false;
  for (const auto& [k, v] : restored.seedEntries()) saved |= k == "true_coefficients" && v == after["true_coefficients"];
  EXPECT_TRUE(saved);
  const auto lines = restored.show();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [&](const std::string& l) { return l == "coefficients: " + after["coefficients"]; }));
}

}  // namespace
}  // namespace morvell::sim::test
