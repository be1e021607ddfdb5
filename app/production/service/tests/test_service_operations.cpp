// The production service operations on the simulated line: the firmware
// checksum check, the configuration reset and the protocol selection.
#include <gtest/gtest.h>

#include "devicelinetest.h"
#include "production/service/checksumcheck.h"
#include "production/libraryfirmware.h"
#include "production/productiontexts.h"
#include "production/service/protocolselection.h"
#include "production/service/sensorconfigreset.h"
#include "production/tests/transducerseed.h"

namespace morvell {
namespace {

using testing::DeviceLineTest;

// Addresses 1 and 2 are model 05 at versions 19 and 20, either side of the version 20 that
// ExpectedChecksum requires. Address 3 reports 0x1234 instead of the released checksum. The
// modules at addresses 6 and 7 run software 7 and 8, either side of the 8 required.
class ChecksumCheck : public DeviceLineTest {
 protected:
  std::string seed() const override {
    return Transducer(1, "0x05", 19, LibraryFirmware(IO_FW_CHECKSUM_05)) +
           Transducer(2, "0x05", 20, LibraryFirmware(IO_FW_CHECKSUM_05)) + Transducer(3, "0x06", 12, 0x1234) +
           Transducer(4, "0x21", 5, LibraryFirmware(IO_FW_CHECKSUM_517), "0x0517") + Transducer(5, "0x17", 23) +
           "[rk3758]\naddress = 6\nsoftware = 7\nmetrology_crc = " + std::to_string(LibraryFirmware(IO_FW_CHECKSUM_3758)) +
           "\n[rk3758]\naddress = 7\nsoftware = 8\nmetrology_crc = " + std::to_string(LibraryFirmware(IO_FW_CHECKSUM_3758)) + "\n";
  }
};

TEST_F(ChecksumCheck, EachKindAgainstItsExpectedChecksum) {
  // Address 5, variant 0x17, matches no entry and so is unsupported. Nothing answers at address 9,
  // which gives kNoType.
  const struct {
    int address;
    int code;
  } cases[] = {{1, TCheckCalcCRC::kUnsupported}, {2, TCheckCalcCRC::kOk}, {3, TCheckCalcCRC::kWrong}, {4, TCheckCalcCRC::kOk},
               {5, TCheckCalcCRC::kUnsupported}, {6, TCheckCalcCRC::kUnsupported}, {7, TCheckCalcCRC::kOk},
               {9, TCheckCalcCRC::kNoType}};
  for (const auto& c : cases) {
    // Each address gets a fresh check object, so no code carries over from the previous one.
    TCheckCalcCRC check(handle_, c.address);
    EXPECT_EQ(check.Run(), c.code) << c.address;
    // Passed accepts codes 0 and 2, so an unsupported kind does not fail the check.
    EXPECT_EQ(check.Passed(), c.code == 0 || c.code == 2) << c.address;
  }
  TCheckCalcCRC wrong(handle_, 3);
  wrong.Run();
  EXPECT_EQ(wrong.Text(), QString::fromUtf8(servicetexts::kChecksumWrong));
}

class ConfigurationReset : public DeviceLineTest {
 protected:
  std::string seed() const override {
    return Transducer(1, "0x04", 10) + Transducer(2, "0x17", 9) + Transducer(3, "0x06", 12) + Transducer(4, "0x18", 5) +
           "config = 11 01 02 03 04 05 06 07 08\n";
  }
};

TEST_F(ConfigurationReset, PlansByModelWrittenAndVerified) {
  TSensorType s{};
  s.model = IO_MODEL_4710;
  s.variant = 0x06;
  TResetPlan plan = ResetPlanFor(s);
  // Variant 0x06 is model 06: kind 16 with byte 7 set to 5.
  EXPECT_EQ(plan.kind, 16);
  EXPECT_EQ(plan.block, (std::array<uint8_t, 9>{0, 0, 0, 0, 0, 0, 0, 5, 0}));
  s.variant = 0x18;
  plan = ResetPlanFor(s);
  EXPECT_EQ(plan.kind, 7);
  EXPECT_EQ(plan.block, (std::array<uint8_t, 9>{0, 0, 0, 1, 1, 0, 0, 0, 0}));
  EXPECT_FALSE(plan.frames);

  // Model 04: nothing on the line.
  sim().clearRequests();
  TClearSensorConfig none;
  none.SetChannel(handle_);
  none.SetAddress(1);
  EXPECT_TRUE(none.Run());
  // Only command 8, the identity read, goes out: model 04 gets no configuration write.
  EXPECT_EQ(Commands(1), std::vector<int>{8});

  // Variants 0x17, 0x06 and 0x18 each take a different plan, and each must write and verify.
  for (int address : {2, 3, 4}) {
    TClearSensorConfig reset;
    reset.SetChannel(handle_);
    reset.SetAddress(address);
    EXPECT_TRUE(reset.Run()) << address << " " << reset.Text().toStdString();
  }
  // Command 32 appears only for variant 0x17, the one whose plan has frames.
  EXPECT_TRUE(Has(Commands(2), 32));   // model 17's frames
  EXPECT_FALSE(Has(Commands(4), 32));

  // Byte 7 comes back altered once, so the read-back comparison fails.
  sim().injectFault(3, "alter-write field=config at=7 once");
  TClearSensorConfig altered;
  altered.SetChannel(handle_);
  altered.SetAddress(3);
  EXPECT_FALSE(altered.Run());
  EXPECT_EQ(altered.Code(), TClearSensorConfig::kMismatch);
  // Here the frame read-back differs while the configuration still matches.
  sim().injectFault(2, "alter-write field=power_slices once");
  TClearSensorConfig frames;
  frames.SetChannel(handle_);
  frames.SetAddress(2);
  EXPECT_FALSE(frames.Run());
  EXPECT_EQ(frames.Code(), TClearSensorConfig::kFramesMismatch);
}

class ProtocolSelection : public DeviceLineTest {
 protected:
  std::string seed() const override { return "[firmware]\nprotocol_guard = 0xCAFEF00D\n" + Transducer(1, "0x17", 23); }
};

TEST_F(ProtocolSelection, TheGuardTravelsInBytesOneToFour) {
  // The guard is stored little-endian after the protocol code in byte 0.
  EXPECT_EQ(ProtocolParameters(3, 0xCAFEF00D), (std::array<uint8_t, 9>{3, 0x0D, 0xF0, 0xFE, 0xCA, 0, 0, 0, 0}));
  EXPECT_TRUE(SelectProtocol(handle_, 1, kProtocolIec101));
  // Now it speaks the other protocol: silent to this one.
  TSensorType identity{};
  EXPECT_EQ(ipcGetType(handle_, 1, &identity), 0);
}

}  // namespace
}  // namespace morvell
