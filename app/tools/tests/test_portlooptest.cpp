// The port loop test's run without its window, over a simulated null-modem
// cable: results per speed, the messages, and a stop from outside.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "io4710.h"
#include "line/null_modem.h"
#include "tools/porttoolstexts.h"
#include "tools/portlooptest.h"

using namespace morvell;

namespace {

// Two virtual port numbers, one for each end of the simulated null-modem cable.
constexpr int kSourcePort = 21;
constexpr int kDestinationPort = 22;

// Collects LED texts, the per-speed results with their error texts, and spoken messages. onLed, if
// set, runs on each LED text, so a test can stop the run midway.
struct TRecorder : TPortLoopEvents {
  std::vector<std::pair<int, TLoopResult>> results;
  std::vector<QString> errors;
  std::vector<QString> said;
  std::vector<QString> leds;
  std::function<void(const QString&)> onLed;

  void Led(const QString& text) override {
    leds.push_back(text);
    if (onLed) onLed(text);
  }
  void SpeedResult(int index, TLoopResult result, const QString& errorText) override {
    results.emplace_back(index, result);
    errors.push_back(errorText);
  }
  void Say(const QString& text) override { said.push_back(text); }
};

// The position of speed in kLoopTestSpeeds; a speed not in the list gives the list's size, one
// past its end.
int SpeedIndex(int speed) {
  return static_cast<int>(std::find(std::begin(kLoopTestSpeeds), std::end(kLoopTestSpeeds), speed) -
                          std::begin(kLoopTestSpeeds));
}

class PortLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    // Maps each virtual port number to one end of the cable, in the form "port=path;port=path".
    std::string map = std::to_string(kSourcePort) + "=" + modem_.path(0) + ";" + std::to_string(kDestinationPort) +
                      "=" + modem_.path(1);
    xSetDLLConfig(IO_CFG_PORT_MAP, map.data());
    // Only the cable's ports: the PC's own play no part.
    uint8_t flags[30] = {};
    // Port numbers start at 1 while the flag array starts at 0.
    flags[kSourcePort - 1] = flags[kDestinationPort - 1] = 1;
    xSetDLLConfig(IO_CFG_PORT_ENABLE, flags);
  }
  void TearDown() override {
    // Undoes SetUp for later tests: clears the port map and enables ports 1 to 20 again.
    std::string none;
    xSetDLLConfig(IO_CFG_PORT_MAP, none.data());
    uint8_t flags[30] = {};
    std::fill(flags, flags + 20, uint8_t{1});
    xSetDLLConfig(IO_CFG_PORT_ENABLE, flags);
  }

  // By default, two cycles of 30-byte packets between the two cable ports, with only the given
  // speeds checked.
  static TPingRun Run(std::initializer_list<int> speeds, int cycles = 2) {
    TPingRun run;
    run.sourcePort = kSourcePort;
    run.destinationPort = kDestinationPort;
    run.cycles = cycles;
    run.length = 30;
    for (int speed : speeds) run.speedChecked[static_cast<size_t>(SpeedIndex(speed))] = true;
    return run;
  }

  morvell::sim::NullModem modem_;
};

}  // namespace

TEST_F(PortLoop, EachChosenSpeedGetsItsResult) {
  // Bytes are corrupted at 9600 and everything is dropped at 19200, which leaves 2400 clean.
  modem_.corruptAt(9600);
  modem_.dropAt(19200);
  TRecorder recorder;
  TPortLoopTest test(recorder);
  test.Run(Run({2400, 9600, 19200}));
  const std::vector<std::pair<int, TLoopResult>> expected = {{SpeedIndex(2400), TLoopResult::Passed},
                                                             {SpeedIndex(9600), TLoopResult::Failed},
                                                             {SpeedIndex(19200), TLoopResult::Failed}};
  // One result per checked speed, in list order.
  EXPECT_EQ(recorder.results, expected);
  // Corrupted bytes count the mismatching cycles; a silent line is a failed read with no count.
  EXPECT_EQ(recorder.errors, (std::vector<QString>{QString(), QStringLiteral("2"), QString()}));
  EXPECT_TRUE(recorder.said.empty());
  ASSERT_FALSE(recorder.leds.empty());
  // Once every speed is done, the last LED text is the end text.
  EXPECT_EQ(recorder.leds.back(), QString::fromUtf8(porttools::kEnd));
}

TEST_F(PortLoop, TheSamePortTwiceIsRefusedWithoutOpeningIt) {
  TRecorder recorder;
  TPortLoopTest test(recorder);
  TPingRun run = Run({9600});
  // The same port at both ends is refused with one message, no results and no byte delivered.
  run.destinationPort = run.sourcePort;
  test.Run(run);
  EXPECT_EQ(recorder.said, std::vector<QString>{QString::fromUtf8(porttools::kSamePort)});
  EXPECT_TRUE(recorder.results.empty());
  EXPECT_EQ(modem_.delivered(), 0u);
}

TEST_F(PortLoop, AStopEndsTheRunWithoutFurtherResults) {
  TRecorder recorder;
  TPortLoopTest test(recorder);
  // The stop comes when the LED shows "2", before any speed finishes, so no result is reported and
  // the LED keeps showing "2".
  recorder.onLed = [&test](const QString& text) {
    if (text == QStringLiteral("2")) test.Stop();
  };
  test.Run(Run({1200, 2400, 4800}, 5));
  EXPECT_TRUE(recorder.results.empty());
  ASSERT_FALSE(recorder.leds.empty());
  EXPECT_EQ(recorder.leds.back(), QStringLiteral("2"));
}
