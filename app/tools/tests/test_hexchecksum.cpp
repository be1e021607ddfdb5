// The firmware checksum comparison on the simulated line.
#include <gtest/gtest.h>

#include "devicelinetest.h"
#include "tools/hexchecksum.h"
#include "tools/utilitytexts.h"

namespace morvell {
namespace {

// One transducer at address 1 whose measuring checksum is 0x0A1B2C3D.
class HexChecksum : public testing::DeviceLineTest {
 protected:
  std::string seed() const override { return "[transducer]\naddress = 1\nmetrology_crc = 0x0A1B2C3D\n"; }
};

TEST_F(HexChecksum, TypedTextAgainstTheDevice) {
  // Letter case is ignored, but a text without its leading zero counts as different rather than
  // being padded. An address that does not answer gives the no-data message instead of a
  // comparison.
  const struct {
    const char* typed;
    int address;
    int result;
    const char* message;
  } cases[] = {{"0a1b2c3d", 1, 1, ""},
               {"0A1B2C3D", 1, 1, ""},
               {"0A1B2C3E", 1, 0, utilitytexts::kDiffers},
               {"A1B2C3D", 1, 0, utilitytexts::kDiffers},
               {"0A1B2C3D", 7, 0, utilitytexts::kNoData}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const THexChecksumOutcome outcome = CompareHexChecksum(handle_, c.address, QString::fromLatin1(c.typed));
    EXPECT_EQ(outcome.result, c.result);
    EXPECT_EQ(outcome.message, QString::fromUtf8(c.message));
  }
  // The read-back is eight upper-case hex digits, including the leading zero.
  EXPECT_EQ(ReadMeasuringChecksum(handle_, 1), QStringLiteral("0A1B2C3D"));
}

}  // namespace
}  // namespace morvell
