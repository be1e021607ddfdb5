// The temperature converter's engine against the simulated line: both
// temperature reads with a silent sensor, a count beyond one read, the
// setpoints and the telecontrol output written and read back, and the
// firmware checksum check before a calibration.
#include "core/fixedpause.h"
#include "core/utf8text.h"
#include "devicelinetest.h"
#include "librarypauses.h"
#include "modules/rk3758/rk3758engine.h"
#include "rk3758seed.h"
#include "rk3758texts.h"

namespace morvell::rk3758test {
namespace {

namespace texts = rk3758::texts;

// Formats readings as list lines without rounding, numbered from 1.
std::vector<std::string> Lines(const std::vector<rk3758::TSensorReading>& readings, bool reversed) {
  std::vector<std::string> lines;
  for (size_t i = 0; i < readings.size(); ++i)
    lines.push_back(rk3758::SensorLine(static_cast<int>(i) + 1, readings[i], false, reversed));
  return lines;
}

// Each test runs against the simulated line of Rk3758Seed; pauses_ records the fixed pauses taken,
// so a test can check the 300 ms telecontrol pause.
class Rk3758Engine : public morvell::testing::DeviceLineTest {
 protected:
  std::string seed() const override { return Rk3758Seed(); }
  TRecordedPauses pauses_;
  morvell::testing::TLibraryPauses libraryPauses_;
  TEngineContext steps_;
};

TEST_F(Rk3758Engine, BothReadsShowASilentSensorAsErr) {
  const TRk3758Engine engine(handle_, kConverter);
  std::optional<TSensorCount> count;
  ASSERT_TRUE(engine.ReadSensorCount(count).ok);
  // The seed's converter at 0x16 has three sensors, and its count answer flags maker calibration.
  ASSERT_EQ(count->count, 3);
  EXPECT_TRUE(count->byMaker);
  const auto addressed = engine.ReadAddressed(3);
  ASSERT_TRUE(addressed);
  // The simulated identifiers differ per sensor in their second and last bytes, shown here
  // reversed; sensor 2 is the seed's silent one.
  EXPECT_EQ(Lines(*addressed, true), (std::vector<std::string>{"01;8000075CA21028;25.0625;OK",
                                                               "02;8100075CA21128;21.5000;ERR",
                                                               "03;8200075CA21228;-3.2500;OK"}));
  const auto plain = engine.ReadPlain(3);
  ASSERT_TRUE(plain);
  EXPECT_EQ(Lines(*plain, true),
            (std::vector<std::string>{"01; ;25.0625;OK", "02; ;21.5000;ERR", "03; ;-3.2500;OK"}));
}

TEST_F(Rk3758Engine, CountBeyondOneReadIsReportedAndNothingRead) {
  const TEngineOutcome outcome = TRk3758Engine::CheckCapacity(26, true);
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.messages.at(0).text, QString::fromUtf8(texts::kTooManySensors).arg(26).arg(25));
  // 125 is exactly the plain capacity, so the check passes.
  EXPECT_TRUE(TRk3758Engine::CheckCapacity(125, false).ok);
  // Requests are cleared so that the empty list proves the out-of-range reads sent nothing.
  sim().clearRequests();
  EXPECT_FALSE(TRk3758Engine(handle_, kConverter).ReadAddressed(26));
  EXPECT_FALSE(TRk3758Engine(handle_, kConverter).ReadPlain(126));
  EXPECT_TRUE(sim().requests().empty());
}

TEST_F(Rk3758Engine, SetpointsAndTelecontrolAreReadBack) {
  const TRk3758Engine engine(handle_, kConverter);
  const auto block = rk3758::LimitsBlock(3000, 3000, 2);  // the edits' rule: 2047.9375 and -2047.9375
  ASSERT_TRUE(block);
  // Software 7 with password 0 takes the password path of the write.
  EXPECT_TRUE(engine.WriteLimits(*block, 7, 0u).ok);
  std::optional<rk3758::TLimits> limits;
  ASSERT_TRUE(engine.ReadLimits(limits).ok);
  EXPECT_EQ(limits->upper, 2047.9375);
  EXPECT_EQ(limits->lower, -2047.9375);
  EXPECT_EQ(limits->sensor, 2);
  std::optional<bool> state;
  EXPECT_TRUE(engine.WriteTelecontrol(true, state, steps_).ok);
  EXPECT_EQ(state, true);
  // Only the telecontrol write's 300 ms pause was taken; the setpoint write has none.
  EXPECT_EQ(pauses_.Pauses(), (std::vector<int>{300}));
  // An old converter does not answer the setpoint read.
  const TRk3758Engine silent(handle_, 0x40);
  // No module sits at 0x40 in the seed, so the setpoint read gets no answer.
  const TEngineOutcome failed = silent.ReadLimits(limits);
  EXPECT_FALSE(failed.ok);
  EXPECT_EQ(failed.messages.at(0).text, Utf8(texts::kLimitsReadFailed));
}

TEST_F(Rk3758Engine, ChecksumCheckFromSoftware8) {
  // Software 7 is below 8, so no checksum request is made and the check passes.
  EXPECT_FALSE(TRk3758Engine(handle_, kConverter).ChecksumFailure()) << "software 7 carries none";
  sim().withModule(kConverter, [](morvell::sim::modules::Module& m) {
    std::string error;
    // Raising the simulated software to 8 makes the checksum request go out; the test expects the
    // mismatch text.
    m.configure("software", "8", error);
  });
  const auto failure = TRk3758Engine(handle_, kConverter).ChecksumFailure();
  ASSERT_TRUE(failure);
  EXPECT_STREQ(*failure, texts::kChecksumWrong);
  // Address 0x40 has no module, so the type request already fails.
  EXPECT_STREQ(*TRk3758Engine(handle_, 0x40).ChecksumFailure(), texts::kChecksumNoType);
}

}  // namespace
}  // namespace morvell::rk3758test
