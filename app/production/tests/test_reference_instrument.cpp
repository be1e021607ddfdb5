// The reference instruments against the simulated stand and instrument, over
// the library's raw port with the program's settings.
#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include <cmath>
#include <numbers>
#include <string>

#include "core/fixedpause.h"
#include "core/settingkeys.h"
#include "io4710.h"
#include "production/referencesetup.h"
#include "production/reference/referenceerror.h"
#include "production/reference/referencereadings.h"
#include "production/reference/referencetexts.h"
#include "sim_line.h"

namespace morvell {
namespace {

using morvell::sim::testing::SimLine;
using morvell::sim::testing::SimLineOptions;

// A simulated instrument flavour: name is the seed's flavour value, and kind is what
// QueryReferenceKind must report for it.
struct TFlavour {
  const char* name;
  int kind;
};
constexpr TFlavour kFlavours[] = {{"3.1-kind1", 1}, {"3.1-kind2", 2}, {"3.3", 3}};

class ReferenceInstrument : public ::testing::Test {
 protected:
  // Settings are stored under the temporary folder, so the tests do not write the user's real
  // settings.
  void SetUp() override { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path()); }

  // A line with the instrument of `flavour` at `baud`, the stand at 5 A,
  // 57.7 V, 60 degrees and 50 Hz, and the settings pointing at it.
  std::unique_ptr<SimLine> Start(const TFlavour& flavour, int speedIndex, uint32_t baud, bool wireTime = false) {
    // wireTime is only requested at 9600 baud, in the reading test.
    SimLineOptions options;
    options.wireTime = wireTime;
    auto sim = std::make_unique<SimLine>(std::string("[stand]\nI = 5\nU = 57.7\nangle = 60\nf = 50\n"
                                                     "[energomonitor]\nline = 1\nflavour = ") +
                                             flavour.name + "\nspeed = " + std::to_string(baud) + "\n",
                                         options);
    settings::EnergyMonitorPort.Write(sim->comPort());
    settings::EnergyMonitorPortSpeed.Write(speedIndex);
    // Only the 3.3 flavour gets AllowKV33Reference; the 3.1 flavours run with it off.
    settings::AllowKV33Reference.Write(flavour.kind == 3 ? 1 : 0);
    return sim;
  }

  QTemporaryDir dir_;
  TStoredReferenceSettings settings_;
};

// The tolerance is relative, at 1e-4: 57.7 V allows 0.00577, and an expected 0 allows no
// difference at all.
void ExpectNear(double got, double expected, const std::string& what) {
  EXPECT_LE(std::fabs(got - expected), 1e-4 * std::fabs(expected)) << what << ": " << got << " for " << expected;
}

TEST_F(ReferenceInstrument, ReadsTheStandInEveryFlavourAtBothSpeeds) {
  // 57.7 × 5 × cos 60° = 144.25 W per phase.
  const double power = 57.7 * 5 * std::cos(60 * std::numbers::pi / 180);
  for (const auto& flavour : kFlavours) {
    // Speed index 0 is 9600 baud and index 4 is 115200.
    for (const auto& [index, baud] : {std::pair{0, 9600u}, std::pair{4, 115200u}}) {
      const std::string where = std::string(flavour.name) + " at " + std::to_string(baud);
      auto sim = Start(flavour, index, baud, baud == 9600);
      TReferenceContext context = ProgramReferenceContext(settings_);
      EXPECT_EQ(QueryReferenceKind(context), flavour.kind) << where;
      TReferenceValues v{};
      try {
        v = ReadReferenceValues(context, 0, 1);
      } catch (const TReferenceError& e) {
        ADD_FAILURE() << where << ": " << e.what();
        continue;
      }
      ExpectNear(v.phase[0].voltage, 57.7, where + " UA");
      ExpectNear(v.phase[0].current, 5, where + " IA");
      // Active power is checked on all three phases; the other values are checked on phase A only.
      for (int p = 0; p < 3; ++p) ExpectNear(v.phase[p].activePower, power, where + " P" + std::to_string(p));
      ExpectNear(v.phase[0].angle, 60, where + " angle");
      ExpectNear(v.frequency, 50, where + " f");
    }
  }
}

TEST_F(ReferenceInstrument, RangesReachTheInstrumentAndTheSettings) {
  for (const auto& flavour : kFlavours) {
    auto sim = Start(flavour, 4, 115200);
    TRecordedPauses pauses;
    TReferenceContext context = ProgramReferenceContext(settings_);
    // The ranges are for 1 A and 57.7 V. The 3.1 flavours take current code 4 and voltage code 2,
    // and the 3.3 flavour takes 0 and 0. These codes must appear both in the settings and in the
    // instrument's last shown line, after a single pause of 300.
    SetReferenceRanges(context, 1.0, 57.7);
    const int current = flavour.kind == 3 ? 0 : 4;
    const int voltage = flavour.kind == 3 ? 0 : 2;
    EXPECT_EQ(settings::CurrentLimit.Read(), current) << flavour.name;
    EXPECT_EQ(settings::VoltageLimit.Read(), voltage) << flavour.name;
    EXPECT_EQ(pauses.Pauses(), std::vector<int>{300});
    std::string shown;
    sim->line().withPeer([&](morvell::sim::FramePeer& peer) { shown = peer.show().back(); });
    EXPECT_EQ(shown, "ranges: current code " + std::to_string(current) + ", voltage code " + std::to_string(voltage));
  }
}

TEST_F(ReferenceInstrument, APortAChannelHoldsIsNotTakenFromIt) {
  auto sim = Start(kFlavours[1], 0, 9600);
  // The port is opened as a direct channel first, so the instrument's own open must fail instead
  // of sharing it.
  const io_handle_t channel = comOpenDevice(sim->comPort(), 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
  ASSERT_NE(channel, IO4710_NO_CHANNEL);
  TReferenceContext context = ProgramReferenceContext(settings_);
  try {
    ReadReferenceValues(context, 2, 3);
    ADD_FAILURE() << "the instrument took the channel's port";
  } catch (const TReferenceError& e) {
    // The error text is built from the 3.1 name, the port number and the not-opened word.
    EXPECT_EQ(std::string(e.what()), std::string(referencetexts::kError) + referencetexts::kName31 +
                                         referencetexts::kPortWord + std::to_string(sim->comPort()) +
                                         referencetexts::kNotOpened);
  }
  // The channel is still open after the failed read and is closed here.
  comCloseDevice(channel);
}

TEST_F(ReferenceInstrument, AFaultyAnswerIsRaisedWithItsText) {
  auto sim = Start(kFlavours[2], 4, 115200);
  sim->line().withPeer([](morvell::sim::FramePeer& peer) {
    std::string why;
    // The instrument answers the next request with an error, once only.
    peer.configure("fault", "error-answer once", why);
  });
  TReferenceContext context = ProgramReferenceContext(settings_);
  try {
    ReadReferenceValues(context, 0, 1);
    ADD_FAILURE() << "read an error answer";
  } catch (const TReferenceError& e) {
    EXPECT_EQ(std::string(e.what()), std::string(referencetexts::kError) + referencetexts::kName33 + referencetexts::kErrorAnswer);
  }
  // The next read is whole again.
  EXPECT_NEAR(ReadReferenceValues(context, 0, 1).phase[0].current, 5, 1e-4);
}

}  // namespace
}  // namespace morvell
