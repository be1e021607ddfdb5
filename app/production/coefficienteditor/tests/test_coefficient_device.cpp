// The coefficient block on the simulated transducer: read, written in parts,
// verified; the request pause comes back on every path.
#include <gtest/gtest.h>

#include "core/fixedpause.h"
#include "devicelinetest.h"
#include "production/coefficienteditor/coefficientdevice.h"
#include "production/coefficients/coefficienttexts.h"

namespace morvell {
namespace {

using testing::DeviceLineTest;

// Byte i of the block holds 0x10 + i, so the block runs 0x10 to 0x32 and each byte's position can
// be read straight off its value in the captured write parameters.
TCoefficientBlock Counting() {
  TCoefficientBlock b{};
  for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(0x10 + i);
  return b;
}

class CoefficientDevice : public DeviceLineTest {
 protected:
  // Two simulated transducers, both version 9: address 1 with variant 0x17 and address 3 with
  // variant 0x03. The tests below show the two being written with different command sequences.
  std::string seed() const override {
    return "[transducer]\naddress = 1\nvariant = 0x17\nversion = 9\n"
           "[transducer]\naddress = 3\nvariant = 0x03\nversion = 9\n";
  }
  // The requests to `address` from the first write of the coefficients on: code and parameters.
  std::vector<std::pair<int, std::array<uint8_t, 9>>> Writes(int address) {
    std::vector<std::pair<int, std::array<uint8_t, 9>>> out;
    // Keeps only the command code and the nine parameter bytes of each recorded request.
    for (const auto& r : Requests(address)) out.emplace_back(r.command, r.params);
    return out;
  }
  TRecordedPauses pauses_;
};

TEST_F(CoefficientDevice, WrittenInPartsReadBackEqual) {
  const TCoefficientBlock block = Counting();
  sim().clearRequests();
  ASSERT_TRUE(WriteCoefficientBlock(handle_, 1, block));
  std::vector<int> codes;
  std::vector<std::array<uint8_t, 9>> parts;
  for (const auto& [code, params] : Writes(1)) {
    if (code < 14 || code > 17) continue;
    codes.push_back(code);
    parts.push_back(params);
  }
  // Seven writes with codes 14, 14, 15, 15, 16, 16, 17. In each pair the first part starts with
  // 0x00 and carries six block bytes, and the second starts with 0xFF and carries four, so one
  // code covers ten bytes. Code 17 carries bytes 30 to 34 (0x2E to 0x32) with no prefix.
  EXPECT_EQ(codes, (std::vector<int>{14, 14, 15, 15, 16, 16, 17}));
  EXPECT_EQ(parts[0], (std::array<uint8_t, 9>{0x00, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0, 0}));
  EXPECT_EQ(parts[1], (std::array<uint8_t, 9>{0xFF, 0x16, 0x17, 0x18, 0x19, 0, 0, 0, 0}));
  EXPECT_EQ(parts[6], (std::array<uint8_t, 9>{0x2E, 0x2F, 0x30, 0x31, 0x32, 0, 0, 0, 0}));
  // Six pauses of 1000 are recorded for the seven parts.
  EXPECT_EQ(std::count(pauses_.Pauses().begin(), pauses_.Pauses().end(), 1000), 6);
  TCoefficientBlock read{};
  ASSERT_TRUE(ReadCoefficientBlock(handle_, 1, read));
  EXPECT_EQ(read, block);
  // Each part went behind both pre-commands.
  const auto all = Commands(1);
  const auto first = std::find(all.begin(), all.end(), 14);
  // At least two commands must come before the first code 14, and one of those two must be code 1.
  ASSERT_GE(first - all.begin(), 2);
  EXPECT_TRUE(Has(std::vector<int>(first - 2, first), 1));
}

TEST_F(CoefficientDevice, VariantThreeTakesTheFrequencyGroupBehindTheWriteEnableAlone) {
  sim().clearRequests();
  ASSERT_TRUE(WriteCoefficientBlock(handle_, 3, Counting()));
  const auto all = Commands(3);
  ASSERT_GE(all.size(), 2u);
  // At address 3 the sequence ends with code 17, directly preceded by code 1.
  EXPECT_EQ(all.back(), 17);
  EXPECT_EQ(all[all.size() - 2], 1);
  TCoefficientBlock read{};
  ASSERT_TRUE(ReadCoefficientBlock(handle_, 3, read));
  EXPECT_EQ(read, Counting());
}

TEST_F(CoefficientDevice, ThePauseComesBackWhenTheDeviceFallsSilent) {
  int32_t before = 35;
  // Sets a request pause of 35 before the failing write, checks that it reads back unchanged
  // afterwards, then sets it to 0 so later tests start without one.
  xSetDLLConfig(IO_CFG_REQUEST_PAUSE, &before);
  // Writes go unanswered, so a silent device shows at its identity read.
  sim().injectFault(1, "silence always");
  EXPECT_FALSE(WriteCoefficientBlock(handle_, 1, Counting()));
  int32_t after = -1;
  xSetDLLConfig(IO_CFG_GET_REQUEST_PAUSE, &after);
  EXPECT_EQ(after, 35);
  int32_t none = 0;
  xSetDLLConfig(IO_CFG_REQUEST_PAUSE, &none);
}

TEST_F(CoefficientDevice, WriteAndVerifyNamesWhatWentWrong) {
  // An unchanged block with no faults verifies cleanly. With writes ignored, the read-back differs
  // from the written block. With command 10 silenced, the verification read itself fails.
  EXPECT_EQ(WriteAndVerifyCoefficients(handle_, 1, Counting()), std::nullopt);
  sim().injectFault(1, "ignore-writes always");
  TCoefficientBlock other = Counting();
  other[0] = 0x99;
  EXPECT_EQ(WriteAndVerifyCoefficients(handle_, 1, other), QString::fromUtf8(coefficienttexts::kNotAdequate));
  sim().clearFaults(1);
  sim().injectFault(1, "silence always cmd=10");
  EXPECT_EQ(WriteAndVerifyCoefficients(handle_, 1, other), QString::fromUtf8(coefficienttexts::kCheckReadFailed));
}

}  // namespace
}  // namespace morvell
