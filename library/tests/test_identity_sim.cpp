// Identity, addresses and presence probes against the simulated line.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "io4710.h"
#include "sim_line.h"

namespace {

using morvell::sim::testing::SimLine;
using morvell::sim::testing::SimLineOptions;

// Opens the simulated port at 9600, direct, with RTS off, and closes it when the object goes out
// of scope.
struct OpenChannel {
  explicit OpenChannel(SimLine& sim)
      : handle(comOpenDevice(sim.comPort(), 9600, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr)) {}
  ~OpenChannel() { comCloseDevice(handle); }
  io_handle_t handle;
};

constexpr const char* kThreeModels =
    "[transducer]\naddress = 1\nmodel = 0x4710\nvariant = 0x17\nversion = 11\ninput = 5\nsupply = 3\n"
    "analog_kind = 1\ncurve = 1\nsub_model = 1\nserial = 12345\n"
    "[transducer]\naddress = 2\nmodel = 0x4710\nvariant = 0x18\nversion = 7\ninput = 3\nsupply = 1\n"
    "serial = 0x01F4A3\n"
    "[transducer]\naddress = 5\nmodel = 0x0517\nvariant = 0x21\nversion = 3\ninput = 2\nsupply = 2\n"
    "serial = 40017\n";

// At address 1, version 11 is below 22, so the serial is short. At address 2, variant 0x18 has a
// long serial, so 0x01F4A3 keeps its top byte. Is4710Model18 passes with argument 7, which equals
// the device's version, and fails with 8. Address 3 is empty, so kvGetType returns 0xFFFF and
// model 0.
TEST(IdentityOnSimLine, TypesOfThreeModels) {
  SimLine sim(kThreeModels);
  OpenChannel ch(sim);
  ASSERT_NE(ch.handle, IO4710_NO_CHANNEL);

  TSensorType r{};
  ASSERT_EQ(ipcGetType(ch.handle, 1, &r), 1);
  EXPECT_EQ(+r.model, 0x4710);
  EXPECT_EQ(+r.serial, 12345u);
  EXPECT_EQ(+r.impulsesPerKWh, 10000);
  EXPECT_EQ(+r.analogCurrent, 20);
  EXPECT_EQ(+r.setpointSize, 46);
  EXPECT_EQ(IsLongSerial(&r), 0);

  ASSERT_EQ(ipcGetType(ch.handle, 2, &r), 1);
  EXPECT_EQ(+r.variant, 0x18);
  EXPECT_EQ(+r.serial, 0x01F4A3u);
  EXPECT_EQ(+r.curveSupport, 1);
  EXPECT_EQ(+r.telesignalCount, 8);
  EXPECT_EQ(Is4710Model18(&r, 7), 1);
  EXPECT_EQ(Is4710Model18(&r, 8), 0);

  TDeviceType d{};
  ASSERT_EQ(kvGetType(ch.handle, 5, &d), 0x0517);
  EXPECT_EQ(+d.sensor.serial, 40017u);
  EXPECT_EQ(+d.sensor.telecontrolCount, 3);
  EXPECT_EQ(Is517Model(&d.sensor, 3), 1);

  EXPECT_EQ(ipcGetVersion(ch.handle, 5), 0x21);
  EXPECT_EQ(ipcCheckPresent(ch.handle, 3), 0);
  EXPECT_EQ(kvGetType(ch.handle, 3, &d), 0xFFFF);
  EXPECT_EQ(+d.sensor.model, 0);
}

// 0xFF reaches the only device, which sits at 5. After the move it no longer answers at 5, and
// once moved to 7 the old 0x23 finds nobody, so the change returns 0.
TEST(IdentityOnSimLine, ChangeAddress) {
  SimLine sim("[transducer]\naddress = 5\n");
  OpenChannel ch(sim);
  ASSERT_EQ(ipcChangeAddress(ch.handle, 0xFF, 0x23), 1);
  uint16_t address = 0;
  ASSERT_EQ(ipcGetAddress(ch.handle, 0xFF, &address), 1);
  EXPECT_EQ(address, 0x23);
  EXPECT_EQ(ipcCheckPresent(ch.handle, 5), 0);
  EXPECT_EQ(kvChangeAddress(ch.handle, 0x23, 0x07), 1);
  EXPECT_EQ(ipcCheckPresent(ch.handle, 7), 1);
  EXPECT_EQ(ipcChangeAddress(ch.handle, 0x23, 0x08), 0);  // nobody at 0x23 any more
}

// The device listens only at 19200 while the channel opens at 9600. A speed probe with keep 0
// finds it but returns to 9600, so the next address probe fails. With keep 1 the channel stays at
// 19200 and the probe succeeds.
TEST(IdentityOnSimLine, ProbesFindTheDeviceAtItsSpeedOnly) {
  SimLine sim("[transducer]\naddress = 9\nspeed = 19200\n");
  OpenChannel ch(sim);
  EXPECT_EQ(comCheckDevice(ch.handle), 0);
  EXPECT_EQ(comCheckDeviceSpeed(ch.handle, 19200, 0), 1);
  EXPECT_EQ(comGetSpeed(ch.handle), 9600u);
  EXPECT_EQ(comCheckDeviceByAddress(ch.handle, 9), 0);
  EXPECT_EQ(comCheckDeviceSpeed(ch.handle, 19200, 1), 1);
  EXPECT_EQ(comGetSpeed(ch.handle), 19200u);
  EXPECT_EQ(comCheckDeviceByAddress(ch.handle, 9), 1);
}

// The single-device sweep reaches 2400 last in its order, reads address 0x31, and puts the channel
// back to 9600.
TEST(IdentityOnSimLine, SweepReachesADeviceAt2400) {
  SimLine sim("[transducer]\naddress = 0x31\nspeed = 2400\n");
  OpenChannel ch(sim);
  uint32_t found = 0;
  int32_t single = 0;
  uint16_t address = 0;
  ASSERT_EQ(comCheckDeviceAllSpeedSingle(ch.handle, &found, &single, &address), 1);
  EXPECT_EQ(found, 2400u);
  EXPECT_EQ(single, 1);
  EXPECT_EQ(address, 0x31);
  EXPECT_EQ(comGetSpeed(ch.handle), 9600u);
}

// With every header CRC damaged, ipcCheckPresent rejects the answer, while the raw probe still
// counts the received bytes as presence.
TEST(IdentityOnSimLine, AGarbledAnswerCountsAsPresence) {
  SimLine sim("[transducer]\naddress = 1\n");
  sim.injectFault(1, "crc-header always");
  OpenChannel ch(sim);
  EXPECT_EQ(ipcCheckPresent(ch.handle, 1), 0);
  EXPECT_EQ(comCheckDeviceByAddress(ch.handle, 1), 1);
}

// A probe waits for the exchange of another thread instead of cutting into it.
TEST(IdentityOnSimLine, ProbesDoNotBreakAnotherThreadsExchanges) {
  // Twelve identify exchanges and twelve probes interleave on one channel; every one succeeds only
  // because each call waits for the other's lock rather than mixing frames.
  SimLine sim("[transducer]\naddress = 1\n");
  OpenChannel ch(sim);
  std::atomic<int> identified{0};
  std::thread reader([&] {
    for (int i = 0; i < 12; ++i) {
      TSensorType r{};
      identified += ipcGetType(ch.handle, 1, &r);
    }
  });
  int present = 0;
  for (int i = 0; i < 12; ++i) present += comCheckDevice(ch.handle);
  reader.join();
  EXPECT_EQ(identified.load(), 12);
  EXPECT_EQ(present, 12);
}

}  // namespace
