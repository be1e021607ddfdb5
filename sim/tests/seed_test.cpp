/*
 * Checks that seed text and seed files become a simulator plan and that malformed seeds are
 * rejected. The demo seed must give transducers of three distinct models at 9600 baud. A
 * multi-section seed must fill the firmware, line and device settings and the device faults, and
 * every .seed file in the installed folder must build a Simulator with at least one line. Bad
 * texts must throw SeedError naming the line at fault.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "devices/transducer/transducer.h"
#include "seed/seed.h"
#include "seed/seed_file.h"
#include "simulator.h"

namespace morvell::sim {
namespace {

TEST(Seed, DemonstrationSeedHasTransducersOfSeveralModels) {
  Simulator sim(loadSeedFile(MORVELL_SIM_SEEDS "/demo.seed"));
  Line* line = sim.line(1);
  ASSERT_NE(line, nullptr);
  std::set<std::pair<uint16_t, uint8_t>> models;
  for (uint16_t a : {1, 2, 5}) {
    // with() runs the lambda only on a Transducer at that address, and its result must be true for
    // every address; the model and variant pairs collect distinct identities.
    EXPECT_TRUE(line->with<transducer::Transducer>(a, [&](transducer::Transducer& t) {
      EXPECT_EQ(t.speed(), 9600u);
      models.insert({t.identity().model, t.identity().variant});
    })) << "address " << a;
  }
  // Addresses 1, 2 and 5 must carry three different model and variant pairs.
  EXPECT_EQ(models.size(), 3u);
}

TEST(Seed, LinesDevicesFaultsAndFirmware) {
  auto plan = loadSeed(R"(
# two lines
[firmware]
write_enable = 0x42     # not the default
[line 2]
wire_time = on
speed = 19200
[transducer]
address = 3
[transducer]
line = 2
address = 0x10
speed = 19200
fault = crc-header always
fault = garbage once bytes=AA
)");
  EXPECT_EQ(plan.firmware.writeEnableCode, 0x42);
  ASSERT_EQ(plan.lines.size(), 2u);
  EXPECT_FALSE(plan.lines[1].wireTime.has_value());
  EXPECT_EQ(plan.lines[2].wireTime, true);
  EXPECT_EQ(plan.lines[2].initialSpeed, 19200u);
  ASSERT_EQ(plan.lines[2].devices.size(), 1u);
  const Device& d = *plan.lines[2].devices[0];
  EXPECT_EQ(d.address(), 0x10);
  EXPECT_EQ(d.faults().list().size(), 2u);
  // Each fault line keeps its own mode: the header CRC fault is marked always.
  EXPECT_EQ(d.faults().find(FaultKind::CrcHeader)->mode, FaultMode::Always);
}

TEST(Seed, EverySeedInTheFolderLoads) {
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(MORVELL_SIM_SEEDS)) {
    if (entry.path().extension() != ".seed") continue;
    ++seeds;
    EXPECT_NO_THROW({
      Simulator sim(loadSeedFile(entry.path().string()));
      EXPECT_FALSE(sim.lines().empty());
    }) << entry.path();
  }
  // Counting the seeds makes an empty or wrong folder fail instead of passing with nothing loaded.
  EXPECT_GE(seeds, 2);
}

// A seed text that must be rejected, and the 1-based line the error must name.
struct BadSeed {
  const char* text;
  int line;
};

class SeedErrors : public ::testing::TestWithParam<BadSeed> {};

TEST_P(SeedErrors, NameTheLineAtFault) {
  try {
    loadSeed(GetParam().text);
    FAIL() << "accepted";
  } catch (const SeedError& e) {
    EXPECT_EQ(e.line(), GetParam().line) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, SeedErrors,
                         ::testing::Values(BadSeed{"[transducer]\nadress = 1\n", 2},
                                           BadSeed{"address = 1\n", 1},
                                           BadSeed{"[transducer]\n\nfault = melt\n", 3},
                                           BadSeed{"[gizmo]\n", 1},
                                           BadSeed{"[line 0]\n", 1},
                                           BadSeed{"[line 1\n", 1},
                                           BadSeed{"[firmware]\nwrite_enable = 0x1FF\n", 2},
                                           BadSeed{"[transducer]\nvariant = 300\n", 2},
                                           BadSeed{"[transducer]\nload = lots\n", 2},
                                           BadSeed{"[transducer]\naddress 5\n", 2},
                                           BadSeed{"[transducer]\n\ncoefficients = 00 01 02\n", 3},
                                           BadSeed{"[transducer]\ntrue_coefficients = zz\n", 2},
                                           BadSeed{"[transducer]\ngain_error = 3,-2\n", 2},
                                           BadSeed{"[transducer]\ngain_error = 3,-2,1.5,4\n", 2},
                                           BadSeed{"[transducer]\ngain_error = 51\n", 2},
                                           BadSeed{"[transducer]\nfreq_error = nan\n", 2},
                                           BadSeed{"[transducer]\nfreq_error = -21\n", 2},
                                           BadSeed{"[transducer]\nphase_error = 1,,2\n", 2},
                                           BadSeed{"[transducer]\nphase_error = 46\n", 2},
                                           BadSeed{"[transducer]\nstand = maybe\n", 2},
                                           BadSeed{"[transducer]\nreference = 2\n", 2},
                                           BadSeed{"[stand]\nf = 0\n", 2},
                                           BadSeed{"[transducer]\nload = nan\n", 2},
                                           BadSeed{"[transducer]\n\npower_factor = inf\n", 3},
                                           BadSeed{"[transducer]\narchive4_shape = 0,300\n", 2},
                                           BadSeed{"[transducer]\narchive4_shape = 16,0\n", 2},
                                           BadSeed{"[transducer]\narchive4_shape = 1,2\narchive4_records = 01 02 03\n", 3},
                                           BadSeed{"[rk3743]\narchive4_shape = 0,10\n", 2}));

}  // namespace
}  // namespace morvell::sim
