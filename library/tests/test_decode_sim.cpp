// Data reads and their decoding against the simulated line.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "io4710.h"
#include "sim_line.h"

namespace {

using morvell::sim::testing::SimLine;

// Opens the simulated port at 9600 baud on the direct channel with RTS off, and closes it on scope
// exit so no test leaves a handle open.
struct OpenChannel {
  explicit OpenChannel(SimLine& sim)
      : handle(comOpenDevice(sim.comPort(), 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr)) {}
  ~OpenChannel() { comCloseDevice(handle); }
  io_handle_t handle;
};

// 220 V / 5 A board at half load, power factor 0.9, values held still.
constexpr const char* kStill =
    "[transducer]\naddress = 4\nmodel = 0x4710\nvariant = 0x17\nversion = 23\ninput = 5\nsupply = 3\n"
    "load = 0.5\npower_factor = 0.9\nfrequency = 50\nmoving = off\n"
    "[transducer]\naddress = 6\nmodel = 0x4710\nvariant = 0x18\nversion = 7\ninput = 5\nsupply = 1\n"
    "moving = off\n";

TEST(DecodeOnSimLine, IntegratedPhasesAndStatus) {
  SimLine sim(kStill);
  OpenChannel ch(sim);
#pragma pack(push, 1)
  // Packed so the three phases and the status sit back to back, matching the decoded layout of
  // mask 0xB8 (phase bits 0x8, 0x10, 0x20 plus status 0x80).
  struct {
    TRealPhase phase[3];
    TRealStatus status;
  } out;
#pragma pack(pop)
  ASSERT_EQ(ipcGetRealData(ch.handle, 4, 0xB8, &out, sizeof out), 1);
  for (const TRealPhase& p : out.phase) {
    EXPECT_NEAR(+p.voltage, 220.0, 0.2);
    // Half load on the 5 A input gives 2.5 A. The power factor is recomputed from the decoded
    // current, voltage and active power.
    EXPECT_NEAR(+p.current, 2.5, 0.002);
    EXPECT_NEAR(datGetCosFi2(p.current, p.voltage, p.active), 0.9, 0.002);
  }
  EXPECT_NEAR(+out.status.frequency, 50.0, 0.01);
}

// Decoding raw data with a separately read identity must reproduce ipcGetRealData byte for byte.
// This holds only because kStill keeps the values still between the reads.
TEST(DecodeOnSimLine, RawAndDecodedAgree) {
  SimLine sim(kStill);
  OpenChannel ch(sim);
  std::vector<uint8_t> raw(static_cast<size_t>(datGetDataSize(0x38)));
  ASSERT_EQ(ipcGetData(ch.handle, 4, 0x38, raw.data(), static_cast<int32_t>(raw.size())), 1);
  TSensorType id{};
  ASSERT_EQ(ipcGetType(ch.handle, 4, &id), 1);
  TRealPhase fromRaw[3], read[3];
  ASSERT_EQ(datGetTrueData(fromRaw, raw.data(), 0x38, &id), 1);
  ASSERT_EQ(ipcGetRealData(ch.handle, 4, 0x38, read, sizeof read), 1);
  EXPECT_EQ(0, std::memcmp(fromRaw, read, sizeof read));
}

TEST(DecodeOnSimLine, ModelSizedBlocksBeforeZeroData) {
  SimLine sim(kStill);
  OpenChannel ch(sim);
  TSensorType id{};
  ASSERT_EQ(ipcGetType(ch.handle, 6, &id), 1);

  // Variant 18 sends a 5-byte timestamp and 24-bit sums: the plain size does not fit.
  const uint32_t mask = 0x8000 | 0x2000 | 0x400 | 0x8;
  std::vector<uint8_t> raw(256);
  // ipcGetData expects the plain size, 8 + 4 + 4 + 10 = 26, but this device sends 29, so the read
  // fails despite the 256-byte buffer.
  EXPECT_EQ(ipcGetData(ch.handle, 6, mask, raw.data(), static_cast<int32_t>(raw.size())), 0);

  const int32_t size = _datGetDataSize(mask, &id);
  ASSERT_EQ(size, 8 + 5 + 6 + 10);
  uint8_t params[9] = {};
  // The mask goes into the first four parameter bytes. memcpy gives the request's low-first order
  // only on a little-endian host.
  std::memcpy(params, &mask, 4);
  // Running command 7 directly with the model size is how these blocks are read.
  ASSERT_EQ(ipcCmdRun(ch.handle, 6, 7, params, raw.data(), size, 0, 0), 1);
#pragma pack(push, 1)
  struct {
    TRealPhase phase;
    TRealZeroData zero;
  } combined;
#pragma pack(pop)
  // Only the phase and the zero data are written, back to back, which is why the packed struct has
  // just these two members.
  ASSERT_EQ(datGetTrueData(&combined, raw.data(), mask, &id), 1);

  TRealZeroData alone{};
  ASSERT_EQ(ipcGetRealData(ch.handle, 6, 0x8000, &alone, sizeof alone), 1);
  // Copied out of the packed struct so memcmp works on an ordinary object.
  const TRealZeroData zero = combined.zero;
  EXPECT_EQ(0, std::memcmp(&zero, &alone, sizeof alone));
  EXPECT_NEAR(+combined.phase.voltage, 220.0, 0.2);
}

// The decoded read asks for the size the device sends, not the plain size.
TEST(DecodeOnSimLine, RealDataReadsTheModelSize) {
  SimLine sim(kStill);
  OpenChannel ch(sim);
  struct Case {
    int32_t address;
    uint32_t mask;
  } cases[] = {{6, 0x8000 | 0x2000 | 0x400 | 0x8}, {6, 0x8000 | 0x400}, {4, 0x8000 | 0x2000}, {4, 0x8000 | 0x8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    // The decoded size leaves room for every block, but only the phase and zero data are written,
    // at the offset computed below.
    std::vector<uint8_t> decoded(static_cast<size_t>(datGetRealDataSize(c.mask)));
    ASSERT_EQ(ipcGetRealData(ch.handle, c.address, c.mask, decoded.data(), static_cast<int32_t>(decoded.size())), 1);
    TRealZeroData zero{};
    const size_t at = (c.mask & 0x8) ? sizeof(TRealPhase) : 0;  // the timestamp and two values are not written
    std::memcpy(&zero, decoded.data() + at, sizeof zero);
    TRealZeroData alone{};
    ASSERT_EQ(ipcGetRealData(ch.handle, c.address, 0x8000, &alone, sizeof alone), 1);
    EXPECT_EQ(0, std::memcmp(&zero, &alone, sizeof alone));
  }
}

}  // namespace
