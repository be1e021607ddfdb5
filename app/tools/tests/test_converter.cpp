// The interface converter's sequences on the simulated line: the search over
// the port speeds, the speed write the port follows, the production write of
// the identity, and what each failure says.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/fixedpause.h"
#include "core/messages.h"
#include "devicelinetest.h"
#include "tools/converterdevice.h"
#include "tools/utilitytexts.h"

namespace morvell {
namespace {

using testing::DeviceLineTest;

// Turns a UTF-8 text constant into a QString for comparison.
QString Text(const char* text) { return QString::fromUtf8(text); }

// Fixture with a simulated converter at 9600, serial 513, made in 2024; subclasses override seed
// to put something else on the line.
class Converter : public DeviceLineTest {
 protected:
  std::string seed() const override { return "[rk3744]\nspeed = 9600\nserial = 513\nmade = 2024-05-17\n"; }
  // The speed held by the simulated converter, module 0, as opposed to the port's speed.
  uint32_t ConverterSpeed() {
    uint32_t speed = 0;
    sim().withModule(0, [&](auto& m) { speed = m.speed(); });
    return speed;
  }
  TRecordedPauses pauses_;
};

class ConverterAt2400 : public Converter {
 protected:
  std::string seed() const override { return "[rk3744]\nspeed = 2400\n"; }
};

class NoConverter : public Converter {
 protected:
  std::string seed() const override { return "[transducer]\naddress = 1\n"; }
};

TEST_F(ConverterAt2400, FoundAfterFourSpeedTrialsThenRead) {
  const TConverterOutcome found = TConverterDevice(handle_).Find();
  ASSERT_TRUE(found.ok) << found.message.toStdString();
  EXPECT_EQ(found.portSpeed, 2400u);
  EXPECT_EQ(comGetSpeed(handle_), 2400u);
  // One 50 pause per tried speed: the search goes through 300, 600 and 1200 before the converter
  // answers at 2400.
  EXPECT_EQ(pauses_.Pauses(), (std::vector<int>{50, 50, 50, 50}));  // 300, 600, 1200, 2400
  ASSERT_TRUE(found.state);
  // The stored RS-232 word is the converter's code for 2400, not the baud value itself.
  EXPECT_EQ(found.state->rs232, ConverterCode(2400));
  EXPECT_EQ(found.state->identity.model, 0x3744);
}

TEST_F(NoConverter, NotFoundAndThePortBackAtItsSpeed) {
  const TConverterOutcome found = TConverterDevice(handle_).Find();
  EXPECT_FALSE(found.ok);
  EXPECT_EQ(found.message, TextDeviceNotFound());
  EXPECT_EQ(comGetSpeed(handle_), 9600u);
  EXPECT_EQ(found.portSpeed, 9600u);
  // When nothing answers, each search speed is tried once and the port is left back at 9600.
  EXPECT_EQ(pauses_.Pauses().size(), kConverterSearchSpeeds.size());
}

TEST_F(Converter, SpeedsWrittenAndReadBackThePortFollowing) {
  // The cases make RS-485 faster than RS-232, then slower, then slower again, so the port must
  // follow only the RS-232 speed.
  const struct { uint32_t rs232, rs485; } cases[] = {{19200, 4800}, {4800, 19200}, {4800, 1200}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rs232);
    const TConverterOutcome set =
        TConverterDevice(handle_).Set(ConverterCode(c.rs232), ConverterCode(c.rs485), std::nullopt);
    ASSERT_TRUE(set.ok) << set.message.toStdString();
    EXPECT_TRUE(set.message.isEmpty());
    EXPECT_EQ(set.portSpeed, c.rs232);
    EXPECT_EQ(comGetSpeed(handle_), c.rs232);
    EXPECT_EQ(ConverterSpeed(), c.rs232);
    EXPECT_EQ(set.state->rs485, ConverterCode(c.rs485));
  }
  // Each write follows its own unlock, which carries the write-enable code.
  std::vector<int> codes = Commands(0);
  // Three writes need three unlocks; with no identity passed, no identity command is sent at all.
  EXPECT_EQ(std::count(codes.begin(), codes.end(), IO_CONVCMD_UNLOCK), 3);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), IO_CONVCMD_SET_IDENTITY), 0);
}

TEST_F(Converter, ASpeedNotTakenNamesItAndThePortGoesBack) {
  // All writes are ignored, so the new speed is never taken: the message names 19200 and the port
  // returns to 9600.
  sim().injectFault(0, "ignore-writes always");
  const TConverterOutcome set = TConverterDevice(handle_).Set(ConverterCode(19200), ConverterCode(9600), std::nullopt);
  EXPECT_FALSE(set.ok);
  EXPECT_EQ(set.message, QString::asprintf(utilitytexts::kNoAnswerAtSpeed, 19200));
  EXPECT_EQ(comGetSpeed(handle_), 9600u);
  EXPECT_EQ(set.portSpeed, 9600u);
}

// A converter that never answers is reported as not found, and a plain read fails as well.
TEST_F(Converter, ASilentConverterIsNotFoundBeforeAnyWrite) {
  sim().injectFault(0, "silence always");
  const TConverterOutcome set = TConverterDevice(handle_).Set(ConverterCode(9600), ConverterCode(9600), std::nullopt);
  EXPECT_EQ(set.message, TextDeviceNotFound());
  EXPECT_FALSE(TConverterDevice(handle_).Get().ok);
}

TEST_F(Converter, ProductionWritesTheIdentityMadeToday) {
  const auto read = TConverterDevice(handle_).Get();
  ASSERT_TRUE(read.ok);
  EXPECT_EQ(read.state->identity.serial, 513);
  EXPECT_EQ(read.state->identity.year, 24);
  // Starts from the read identity with today's date, then changes serial, hardware and software so
  // that each of them must really be written.
  TConverterRecord prepared = read.state->identity.MadeOn(QDate::currentDate());
  prepared.serial = 4242;
  prepared.hardware = 3;
  prepared.software = 9;

  // The identity offsets follow the packed record checked in PacksLowByteFirst: hardware at 2,
  // serial at 4-5 and date at 6-8. Each altered byte must therefore be reported by the field it
  // lands in. The last case has no fault and is the successful write.
  struct Case {
    const char* fault;
    const char* message;
    bool ok;
  } cases[] = {{"alter-write field=identity at=4", utilitytexts::kSerialDiffers, false},
               {"alter-write field=identity at=2", utilitytexts::kHardwareDiffers, false},
               {"alter-write field=identity at=7", utilitytexts::kDateDiffers, false},
               {"alter-write field=speeds at=1", utilitytexts::kRs485Differs, false},
               {nullptr, utilitytexts::kConfigured, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    if (c.fault) sim().injectFault(0, c.fault);
    const TConverterOutcome set = TConverterDevice(handle_).Set(ConverterCode(9600), ConverterCode(2400), prepared);
    EXPECT_EQ(set.ok, c.ok);
    EXPECT_EQ(set.message, Text(c.message));
  }
  const auto again = TConverterDevice(handle_).Get();
  // After the final write, which has no fault, the converter holds the prepared identity, and the
  // simulator lists it as written today.
  EXPECT_EQ(again.state->identity, prepared);
  std::string listing;
  sim().withModule(0, [&](auto& m) {
    for (const std::string& line : m.show()) listing += line + "\n";
  });
  EXPECT_NE(
      listing.find("serial 4242 made " + QDate::currentDate().toString("yyyy-MM-dd").toStdString() + " (written)"),
      std::string::npos)
      << listing;
}

TEST(ConverterRecord, PacksLowByteFirst) {
  // Field order is model, hardware, software, serial, year, month, day; each 16-bit field is
  // stored low byte first, e.g. 0x3744 becomes 0x44, 0x37.
  const TConverterRecord r{0x3744, 2, 7, 0x3039, 26, 12, 13};
  EXPECT_EQ(r.Pack(), (std::array<uint8_t, 9>{0x44, 0x37, 2, 7, 0x39, 0x30, 26, 12, 13}));
  EXPECT_EQ(TConverterRecord::Unpack(r.Pack().data()), r);
  EXPECT_EQ(ConverterBaud(ConverterCode(115200)), 115200u);
  // 14400 has no converter code and maps to 0.
  EXPECT_EQ(ConverterCode(14400), 0);
}

}  // namespace
}  // namespace morvell
