// The coefficient reconfiguration on simulated transducers: which list a
// serial number is in decides the words, a second run finds them done, a
// word that would pass 16 bits stops it before anything is written.
#include <gtest/gtest.h>

#include "core/fixedpause.h"
#include "core/messages.h"
#include "devicelinetest.h"
#include "production/coefficienteditor/coefficientdevice.h"
#include "production/coefficients/coefficienttexts.h"
#include "tools/reconfiguration.h"
#include "tools/utilitytexts.h"

namespace morvell {
namespace {

// Every phase group: words 1000, 2500 (voltage), 3001 (power 1), 4000, and word 4.
std::string Group(const char* word4) { return std::string("E8 03 C4 09 B9 0B A0 0F ") + word4 + " "; }
std::string Device(int address, uint32_t serial, int input, const char* word4 = "89 13") {
  return "[transducer]\naddress = " + std::to_string(address) + "\nserial = " + std::to_string(serial) +
         "\ninput = " + std::to_string(input) + "\ncoefficients = " + Group(word4) + Group(word4) + Group(word4) +
         "00 40 10 27 08\n";
}

class Reconfiguration : public testing::DeviceLineTest {
 protected:
  std::string seed() const override {
    return Device(1, 2842, 5) + Device(2, 2838, 2) + Device(3, 2842 + 65536, 5) + Device(4, 2839, 5, "20 4E");
  }
  TCoefficientBlock Block(int address) {
    TCoefficientBlock b{};
    EXPECT_TRUE(ReadCoefficientBlock(handle_, address, b));
    return b;
  }
  TRecordedPauses pauses_;
};

TEST_F(Reconfiguration, ByListAndPhases) {
  const int kUnchanged = -1;
  const struct {
    int address;
    const char* message;
    int serial;
    // Expected voltage, power 1 and power 2 words of groups A and B (C as A).
    int voltageA, powerA, power2A, voltageB, powerB;
  } cases[] = {
      {1, utilitytexts::kDone, 0, 9332, 11202, 18668, 9332, 11202},            // both lists, three phases
      {1, utilitytexts::kAlreadyDone, 2842, 9332, 11202, 18668, 9332, 11202},  // a second run
      {2, utilitytexts::kDone, 0, 2500, 11202, 18668, 2500, 3001},             // power only, two phases
      {3, utilitytexts::kNotListed, 68378, 2500, 3001, 5001, 2500, 3001},      // 2842 + 65536
      {4, utilitytexts::kWriteFailed, 0, 2500, 3001, 20000, 2500, 3001},       // word 4 would pass 65535
      {9, nullptr, kUnchanged, 0, 0, 0, 0, 0},                                 // nobody there
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    sim().clearRequests();
    const TReconfigurationOutcome outcome = Reconfigure(handle_, c.address);
    if (!c.message) {
      EXPECT_EQ(outcome.message, TextNoAnswer(c.address));
      continue;
    }
    const QString text = c.serial ? QString::asprintf(c.message, c.serial) : QString::fromUtf8(c.message);
    EXPECT_EQ(outcome.message, text);
    EXPECT_EQ(outcome.ok, c.message == utilitytexts::kDone);
    if (!outcome.ok) {
      const std::vector<int> codes = Commands(c.address);
      for (int write : {14, 15, 16, 17}) EXPECT_FALSE(Has(codes, write)) << write;
    }
    const TCoefficientBlock b = Block(c.address);
    EXPECT_EQ(GroupWord(b, 0, kVoltage), c.voltageA);
    EXPECT_EQ(GroupWord(b, 0, kPower1), c.powerA);
    EXPECT_EQ(GroupWord(b, 0, kPower2), c.power2A);
    EXPECT_EQ(GroupWord(b, 2, kPower2), c.power2A);
    EXPECT_EQ(GroupWord(b, 1, kVoltage), c.voltageB);
    EXPECT_EQ(GroupWord(b, 1, kPower1), c.powerB);
    EXPECT_EQ(GroupWord(b, 0, kCurrent1), 1000);
  }
}

TEST_F(Reconfiguration, AnAlteredWriteIsReported) {
  sim().injectFault(1, "alter-write field=coefficients at=2 bytes=00");
  EXPECT_EQ(Reconfigure(handle_, 1).message, QString::fromUtf8(coefficienttexts::kNotAdequate));
}

}  // namespace
}  // namespace morvell
