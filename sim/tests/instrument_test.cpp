// The stand, the reference instrument's framing and encodings, and the
// instrument on a line.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "control/control_commands.h"
#include "harness.h"
#include "instruments/energomonitor.h"
#include "instruments/energomonitor_values.h"
#include "instruments/instrument_frames.h"
#include "instruments/xmodem_crc.h"
#include "seed/seed_file.h"
#include "seed/seed_writer.h"

namespace morvell::sim::test {
namespace {

// Builds a request frame: sync byte 0x02, the command, the data length low byte first, the data,
// then an XMODEM CRC over everything before it, high byte first. A request without data is 6
// bytes, and requestFrame(2, {4, 0, 2, 0}) is 10.
Bytes requestFrame(uint8_t command, const Bytes& data = {}) {
  Bytes f{0x02, command, static_cast<uint8_t>(data.size()), static_cast<uint8_t>(data.size() >> 8)};
  f.insert(f.end(), data.begin(), data.end());
  const uint16_t crc = xmodemCrc(f.data(), f.size());
  f.push_back(static_cast<uint8_t>(crc >> 8));
  f.push_back(static_cast<uint8_t>(crc));
  return f;
}

// Each usable line of the golden file is a code, a value and the expected bytes in hex. Blank
// lines, lines starting with '#' and any line containing "decode" are skipped. An unknown code
// falls through to encodeA7. At least 12 rows must be checked, so a missing or truncated file
// fails.
TEST(InstrumentEncodings, GoldenVectorsEncode) {
  std::ifstream in(MORVELL_REFERENCE_GOLDEN);
  ASSERT_TRUE(in) << MORVELL_REFERENCE_GOLDEN;
  std::string line;
  int rows = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#' || line.find("decode") != std::string::npos) continue;
    std::istringstream fields(line);
    std::string code, hex;
    double value = 0;
    fields >> code >> value;
    Bytes expected;
    while (fields >> hex) expected.push_back(static_cast<uint8_t>(std::stoul(hex, nullptr, 16)));
    const Bytes got = code == "W16"   ? encodeW16(value)
                      : code == "W20" ? encodeW20(value)
                      : code == "P8"  ? encodeP8(value)
                      : code == "F12" ? encodeF12(value)
                                      : encodeA7(value);
    EXPECT_EQ(got, expected) << line;
    ++rows;
  }
  EXPECT_GE(rows, 12);
}

// The stream opens with noise and a false start whose length field reads 0xFFFF. It goes on with a
// frame whose last CRC bit is flipped, then the first 5 bytes of a good frame. Nothing may be cut
// until the last bytes of the good frame arrive, and at least the false start and the bad frame
// are counted as rejected.
TEST(InstrumentFrames, TheCutterTakesWholeFramesOutOfNoise) {
  InstrumentFrameCutter cutter;
  const auto now = std::chrono::steady_clock::now();
  Bytes stream{0x00, 0x02, 0x02, 0xFF, 0xFF};                // noise, a false start with a huge length
  Bytes bad = requestFrame(3);
  bad.back() ^= 1;                                           // a wrong CRC
  const Bytes good = requestFrame(2, {4, 0, 2, 0});
  stream.insert(stream.end(), bad.begin(), bad.end());
  stream.insert(stream.end(), good.begin(), good.begin() + 5);
  EXPECT_TRUE(cutter.feed(stream, now).empty());
  const auto requests = cutter.feed(Bytes(good.begin() + 5, good.end()), now);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].command, 2);
  EXPECT_EQ(requests[0].data, (Bytes{4, 0, 2, 0}));
  EXPECT_GE(cutter.rejected(), 2u);
  // An answer with no data is sync, status 0, a zero length and the two CRC bytes.
  EXPECT_EQ(instrumentAnswer(0, {}), (Bytes{0x02, 0x00, 0x00, 0x00, 0xED, 0x68}));
}

class InstrumentLine : public ::testing::Test {
 protected:
  // Sends raw bytes and reads exactly the expected count, giving up after three seconds, so a
  // short answer shows as a size mismatch.
  Bytes ask(RawClient& c, const Bytes& request, size_t expect) {
    c.sendBytes(request);
    return c.read(expect, std::chrono::seconds(3));
  }
};

// Each flavour must give its own payload size for command 3, for command 4 and for command 4 with
// a parameter, with 6 bytes of frame around it. voltageAt is an offset into the whole frame. The
// phase A voltage there is 32-bit little-endian fixed point: 57.5 * 2^20 = 60293120 for the W20
// flavours and 57.5 * 2^16 = 3768320 for 3.3.
TEST_F(InstrumentLine, EachFlavourAnswersInItsLayoutsFromTheStand) {
  const struct {
    const char* flavour;
    size_t all, kindQuery, withParameter;
    size_t voltageAt;  // phase A voltage in the frame of command 3
    bool w20;
  } cases[] = {
      {"3.1-kind1", 2364, 2364, 1036, 152 + 0x54, true},
      {"3.1-kind2", 936, 936, 936, 144 + 0x54, true},
      {"3.3", 936, 936, 936, 144 + 0x54, false},
  };
  for (const auto& c : cases) {
    Harness h(std::string("[stand]\nI = 5\nU = 57.5\nangle = 60\nf = 50\n[energomonitor]\nline = 1\nflavour = ") +
              c.flavour + "\n");
    RawClient client = h.client();
    const Bytes all = ask(client, requestFrame(3), c.all + 6);
    ASSERT_EQ(all.size(), c.all + 6) << c.flavour;
    EXPECT_EQ(all[1], 0x00);
    EXPECT_EQ(all[2] | all[3] << 8, static_cast<int>(c.all));
    // The CRC covers the header and payload, c.all + 4 bytes, and sits high byte first in the last
    // two.
    const uint16_t crc = xmodemCrc(all.data(), c.all + 4);
    EXPECT_EQ(all[c.all + 4] << 8 | all[c.all + 5], crc);
    const uint32_t raw = all[c.voltageAt] | all[c.voltageAt + 1] << 8 | all[c.voltageAt + 2] << 16 | uint32_t{all[c.voltageAt + 3]} << 24;
    EXPECT_EQ(raw, c.w20 ? 57.5 * 1048576 : 57.5 * 65536) << c.flavour;

    EXPECT_EQ(ask(client, requestFrame(4), c.kindQuery + 6).size(), c.kindQuery + 6);
    EXPECT_EQ(ask(client, requestFrame(4, {0, 0}), c.withParameter + 6).size(), c.withParameter + 6);
    // Command 2 carrying the 16-bit values 4 and 2 must come back as a bare status answer and
    // leave the instrument's range codes at (4, 2).
    const Bytes status = ask(client, requestFrame(2, {4, 0, 2, 0}), 6);
    EXPECT_EQ(status, instrumentAnswer(0, {}));
    bool found = false;
    h.line().withPeer([&](FramePeer& peer) {
      auto codes = dynamic_cast<Energomonitor&>(peer).rangeCodes();
      found = codes && codes->first == 4 && codes->second == 2;
    });
    EXPECT_TRUE(found) << c.flavour;
    // Four requests were sent on this line, so the log must reach four.
    EXPECT_TRUE(h.line().log().waitForTotal(4, std::chrono::seconds(2)));
  }
}

// Each fault is set on the instrument just before one request of command 3. Its answer is then
// read until the line has been quiet for 300 ms.
TEST_F(InstrumentLine, FaultsShapeTheNextAnswer) {
  Harness h("[energomonitor]\nline = 1\nflavour = 3.3\n");
  RawClient client = h.client();
  auto faultThenAsk = [&](const char* fault) {
    std::string why;
    h.line().withPeer([&](FramePeer& peer) { EXPECT_TRUE(peer.configure("fault", fault, why)) << why; });
    client.sendBytes(requestFrame(3));
    return client.readUntilQuiet(std::chrono::milliseconds(300));
  };
  EXPECT_EQ(faultThenAsk("error-answer"), instrumentAnswer(0xFF, {}));
  EXPECT_EQ(faultThenAsk("wrong-sync").at(0), 0x03);
  const Bytes crc = faultThenAsk("crc");
  // With the crc fault, the last byte must differ from that of a correct layout B answer of 936
  // bytes built from the same stand state.
  EXPECT_NE(crc.back(), instrumentAnswer(0, energomonitorData(EnergomonitorLayout::B, h.sim().stand().state(), 936)).back());
  EXPECT_TRUE(faultThenAsk("silence").empty());
  // long-length puts 0x0F in the length's high byte. short-data sends 471 bytes, fewer than the
  // 942 of a full frame around a 936-byte payload.
  EXPECT_EQ(faultThenAsk("long-length").at(3), 0x0F);
  EXPECT_EQ(faultThenAsk("short-data").size(), 471u);
  // At another speed the request is noise.
  client.setSpeed(19200);
  client.sendBytes(requestFrame(3));
  EXPECT_TRUE(client.readUntilQuiet(std::chrono::milliseconds(300)).empty());
}

TEST(InstrumentSeed, BadStandsAndInstrumentsAreRefusedWithTheirLine) {
  const struct {
    const char* seed;
    int line;
  } cases[] = {
      {"[stand]\nI = nan\n", 2},
      {"[stand]\nangle = 400\n", 2},
      {"[stand]\nIB = -1\n", 2},
      {"[stand]\nf = 0\n", 2},
      {"[stand]\nID = 5\n", 2},
      {"[energomonitor]\nflavour = 3.2\n", 2},
      {"[energomonitor]\nspeed = 4800\n", 2},
      {"[energomonitor]\nfault = bogus once\n", 2},
      {"[energomonitor]\n[energomonitor]\n", 2},
  };
  for (const auto& c : cases) {
    try {
      loadSeed(c.seed);
      ADD_FAILURE() << c.seed << ": taken";
    } catch (const SeedError& e) {
      EXPECT_EQ(e.line(), c.line) << c.seed << e.what();
    }
  }
  EXPECT_THROW(loadSeed("[energomonitor]\nline = 1\n[transducer]\naddress = 1\n"), SeedError);
}

// The stand command sets all three phases at once. Keys with a phase letter, such as IB or angleC,
// change that phase only, and phases[1] is phase B. A command with one bad value changes nothing.
TEST(InstrumentControl, TheStandIsSetShownAndSaved) {
  Harness h("[energomonitor]\nline = 1\n");
  EXPECT_NE(runControlCommand(h.sim(), "stand I=5 U=57.7 angle=60 f=50").find("phase A: I=5 A U=57.7 V angle=60 deg"),
            std::string::npos);
  EXPECT_NE(runControlCommand(h.sim(), "stand IB=1 angleC=-30").find("phase C: I=5 A U=57.7 V angle=-30 deg"), std::string::npos);
  EXPECT_EQ(h.sim().stand().state().phases[1].current, 1);
  EXPECT_NE(runControlCommand(h.sim(), "show stand").find("phase B: I=1 A"), std::string::npos);
  // All or nothing.
  EXPECT_EQ(runControlCommand(h.sim(), "stand I=2 U=nan").rfind("error:", 0), 0u);
  EXPECT_EQ(h.sim().stand().state().phases[0].current, 5);
  EXPECT_NE(runControlCommand(h.sim(), "instrument 1 flavour=3.1-kind2").find("energomonitor 3.1-kind2"), std::string::npos);
  EXPECT_EQ(runControlCommand(h.sim(), "instrument 2").rfind("error:", 0), 0u);
  // The saved seed restores stand and instrument.
  const std::string saved = writeSeed(h.sim());
  // The seed written from the running simulator is loaded again. The plan must carry phase C's
  // angle of -30 and the instrument's new flavour.
  SetupPlan plan = loadSeed(saved);
  EXPECT_EQ(plan.stand->state().phases[2].angle, -30);
  ASSERT_TRUE(plan.lines[1].peer);
  EXPECT_NE(plan.lines[1].peer->describe().find("3.1-kind2"), std::string::npos);
}

}  // namespace
}  // namespace morvell::sim::test
