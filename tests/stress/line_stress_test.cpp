// One simulated line, three users at once for a few seconds: the reading loop
// of the live data cycle, a network client whose server runs its requests on
// the same line, and user commands (clock, counters, identity). One device
// misbehaves all the while, its fault changing every few hundred
// milliseconds. Every exchange must either bring that device's own data or
// fail; afterwards the line must still serve everyone.
//
// MORVELL_STRESS_SECONDS sets how long the users run (default 3).
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "io4710.h"
#include "netserver.h"
#include "settings.h"
#include "sim_line.h"

namespace {

using Steady = std::chrono::steady_clock;

constexpr int kDevices = 4;  // addresses 1..4
constexpr int kFaulty = 4;   // the one that misbehaves
constexpr uint32_t kPhases = IO_MASK_PHASE_A | IO_MASK_PHASE_B | IO_MASK_PHASE_C;
constexpr int kPhaseBytes = 24;
constexpr uint32_t kDaySeconds = 86400;
constexpr uint32_t kEnergyStep = 1000000;  // 0.1 Wh counted at start, per address

// Each device tells itself apart: serial, load, clock a day apart, energies.
std::string seed() {
  std::string s = "[line 1]\nspeed = 115200\n";
  for (int a = 1; a <= kDevices; ++a) {
    s += "[transducer]\naddress = " + std::to_string(a) + "\nspeed = 115200\nserial = " + std::to_string(1000 + a) +
         "\nload = 0." + std::to_string(a + 1) + "\nmoving = off\nclock_offset = " + std::to_string(a * kDaySeconds) +
         "\nenergy_wh = " + std::to_string(a * kEnergyStep / 10) + "\n";
  }
  return s;
}

std::string hex(const uint8_t* p, size_t n) {
  std::string s;
  char b[4];
  for (size_t i = 0; i < n; ++i) {
    std::snprintf(b, sizeof b, "%02X", p[i]);
    s += b;
  }
  return s;
}

double stressSeconds() {
  const char* text = std::getenv("MORVELL_STRESS_SECONDS");
  const double s = text ? std::atof(text) : 0;
  return s > 0 ? s : 3;
}

// What each device must answer, taken on a quiet line before the users start.
struct Expected {
  std::array<std::array<uint8_t, kPhaseBytes>, kDevices + 1> phases{};
  std::array<int64_t, kDevices + 1> clockAtStart{};  // Timestamp2000 at `start`
  Steady::time_point start;

  int64_t clockNow(int a) const {
    return clockAtStart[a] + std::chrono::duration_cast<std::chrono::seconds>(Steady::now() - start).count();
  }
};

// The fault the misbehaving device has at the moment, for the report.
std::atomic<const char*> activeFault{"none"};

// Outcomes of one user, by operation: answered right, failed, answered wrong.
struct Tally {
  enum Op { Identity, Data, ClockRead, ClockSet, Counters, OpCount };
  static constexpr const char* kNames[OpCount] = {"identity", "data", "clock read", "clock set", "counters"};
  std::array<std::array<int, kDevices + 1>, OpCount> good{}, failed{};
  std::vector<std::string> wrong;

  void count(Op op, int a, bool ok) { (ok ? good : failed)[op][a]++; }
  void mismatch(Op op, int a, const std::string& what) {
    if (wrong.size() < 20) wrong.push_back(std::string(kNames[op]) + " of " + std::to_string(a) + ": " + what);
  }
};

// One exchange of `op` with device `a` on channel `h`, checked against what
// the device holds.
class User {
 public:
  User(io_handle_t h, const Expected& expected) : h_(h), expected_(expected) {}

  void identity(int a) {
    TSensorType id{};
    const bool ok = ipcGetType(h_, a, &id) == 1;
    tally.count(Tally::Identity, a, ok);
    if (ok && (id.serial != static_cast<uint32_t>(1000 + a) || id.model != IO_MODEL_4710))
      tally.mismatch(Tally::Identity, a, "serial " + std::to_string(id.serial));
  }
  void data(int a) {
    uint8_t raw[kPhaseBytes];
    const bool ok = ipcGetData(h_, a, kPhases, raw, sizeof raw) == 1;
    tally.count(Tally::Data, a, ok);
    if (ok && std::memcmp(raw, expected_.phases[a].data(), sizeof raw) != 0)
      tally.mismatch(Tally::Data, a,
                     "phase blocks " + hex(raw, sizeof raw) + ", not " + hex(expected_.phases[a].data(), sizeof raw));
  }
  void clockRead(int a) {
    TSystemTime t{};
    const bool ok = ipcGetTimeCurrent(h_, a, &t) == 1;
    tally.count(Tally::ClockRead, a, ok);
    if (!ok) return;
    const int64_t off = static_cast<int64_t>(SystimeToTimestam2000WithOutDST(&t)) - expected_.clockNow(a);
    if (off < -3600 || off > 3600) tally.mismatch(Tally::ClockRead, a, std::to_string(off) + " s off");
  }
  // Sets the clock to where it already is, so that reads stay checkable.
  void clockSet(int a) {
    TSystemTime t{};
    Timestamp2000ToSystimeWithOutDST(&t, static_cast<uint32_t>(expected_.clockNow(a)));
    tally.count(Tally::ClockSet, a, ipcSetTime(h_, a, &t) == 1);
  }
  void counters(int a) {
    uint32_t energy[6];
    const bool ok = ipcGetEnergy(h_, a, reinterpret_cast<uint8_t*>(energy)) == 1;
    tally.count(Tally::Counters, a, ok);
    if (!ok) return;
    const uint32_t base = static_cast<uint32_t>(a) * kEnergyStep;
    if (energy[0] < base || energy[0] >= base + kEnergyStep / 2 || energy[0] < lastEnergy_[a])
      tally.mismatch(Tally::Counters, a, "active energy " + std::to_string(energy[0]));
    lastEnergy_[a] = energy[0];
  }

  Tally tally;

 private:
  io_handle_t h_;
  const Expected& expected_;
  std::array<uint32_t, kDevices + 1> lastEnergy_{};
};

class LineStress : public ::testing::Test {
 protected:
  void SetUp() override {
    io4710::resetSettings();
    // Short pauses: many exchanges in a few seconds.
    int32_t pause = 2;
    xSetDLLConfig(IO_CFG_REQUEST_PAUSE, &pause);
    xSetDLLConfig(IO_CFG_PRECOMMAND_PAUSE, &pause);
    sim_.emplace(seed());
    line_ = comOpenDevice(sim_->comPort(), 115200, IO_CANAL_DIRECT, IO_RTS_OFF, "");
    ASSERT_NE(line_, IO4710_NO_CHANNEL);

    morvell::net::ServerConfig config;
    config.port = 0;
    const io_handle_t line = line_;
    server_ = std::make_unique<morvell::net::NetServer>(
        config, [line](uint16_t address, uint8_t command, const uint8_t* params, uint8_t* data, int32_t expected,
                       uint8_t pre, uint32_t value) {
          return ipcCmdRun(line, address, command, params, data, expected, pre, value);
        });
    std::string error;
    ASSERT_TRUE(server_->start(&error)) << error;
    int32_t port = server_->port();
    xSetDLLConfig(IO_CFG_NET_PORT, &port);
    client_ = comOpenDevice(255, 115200, IO_CANAL_NETWORK, IO_RTS_OFF, "\\\\127.0.0.1\\pipe\\Morvell");
    ASSERT_NE(client_, IO4710_NO_CHANNEL);
  }
  void TearDown() override {
    if (client_ != IO4710_NO_CHANNEL) comCloseDevice(client_);
    server_.reset();
    if (line_ != IO4710_NO_CHANNEL) comCloseDevice(line_);
    sim_.reset();
    io4710::resetSettings();
  }

  // What every device answers on the quiet line.
  void takeExpected() {
    expected_.start = Steady::now();
    for (int a = 1; a <= kDevices; ++a) {
      uint8_t again[kPhaseBytes];
      ASSERT_EQ(ipcGetData(line_, a, kPhases, expected_.phases[a].data(), kPhaseBytes), 1) << a;
      ASSERT_EQ(ipcGetData(line_, a, kPhases, again, kPhaseBytes), 1) << a;
      ASSERT_EQ(std::memcmp(again, expected_.phases[a].data(), kPhaseBytes), 0) << "device " << a << " not still";
      TSystemTime t{};
      ASSERT_EQ(ipcGetTimeCurrent(line_, a, &t), 1) << a;
      expected_.clockAtStart[a] =
          SystimeToTimestam2000WithOutDST(&t) -
          std::chrono::duration_cast<std::chrono::seconds>(Steady::now() - expected_.start).count();
    }
    for (int a = 2; a <= kDevices; ++a)
      ASSERT_NE(std::memcmp(expected_.phases[a].data(), expected_.phases[1].data(), kPhaseBytes), 0)
          << "devices 1 and " << a << " cannot be told apart";
  }

  std::optional<morvell::sim::testing::SimLine> sim_;
  std::unique_ptr<morvell::net::NetServer> server_;
  io_handle_t line_ = IO4710_NO_CHANNEL, client_ = IO4710_NO_CHANNEL;
  Expected expected_;
};

void report(const char* who, const Tally& t) {
  std::string line = std::string(who) + ":";
  for (int op = 0; op < Tally::OpCount; ++op) {
    int good = 0, failed = 0;
    for (int a = 1; a <= kDevices; ++a) {
      good += t.good[op][a];
      failed += t.failed[op][a];
    }
    if (good + failed)
      line += " " + std::string(Tally::kNames[op]) + " " + std::to_string(good) + "/" + std::to_string(good + failed);
  }
  std::printf("%s\n", line.c_str());
}

}  // namespace

TEST_F(LineStress, ReadingLoopNetworkClientAndUserCommandsShareAMisbehavingLine) {
  takeExpected();
  if (HasFatalFailure()) return;

  std::atomic<bool> stop{false};
  User reader(line_, expected_), remote(client_, expected_), commands(line_, expected_);
  // Each user goes round the devices, the misbehaving one every third round
  // (its exchanges take the longest).
  auto rounds = [&](auto exchange) {
    for (int round = 0; !stop; ++round)
      for (int a = 1; a <= kDevices; ++a)
        if (a != kFaulty || round % 3 == 0) exchange(round, a);
  };
  std::vector<std::thread> users;
  users.emplace_back([&] {  // the live data cycle's reading loop
    rounds([&](int, int a) { reader.data(a); });
  });
  users.emplace_back([&] {  // another PC through the network service
    rounds([&](int round, int a) { round % 2 ? remote.data(a) : remote.identity(a); });
  });
  users.emplace_back([&] {  // the user's commands
    rounds([&](int round, int a) {
      switch (round % 4) {
        case 0:
          commands.clockRead(a);
          break;
        case 1:
          commands.counters(a);
          break;
        case 2:
          commands.identity(a);
          break;
        default:
          commands.clockSet(a);
          break;
      }
    });
  });

  // Every fault here answers within the read timeout or not at all. A device
  // that answers after it (a stall longer than the timeout, or a babble that
  // holds up the answers queued behind it) is left out on purpose: the runner
  // refuses a late answer from another device, but one from the same device to
  // an earlier command cannot be told from the answer it waits for.
  const char* faults[] = {"crc-header always",   "garbage always",     "silence always",
                          "short always",        "crc-packet always",  "crc-end always",
                          "wrong-length always", "stall always ms=50", "disconnect always cut=6 ms=100"};
  const auto end = Steady::now() + std::chrono::duration<double>(stressSeconds());
  for (int i = 0; Steady::now() < end; ++i) {
    sim_->clearFaults(kFaulty);
    sim_->injectFault(kFaulty, faults[i % std::size(faults)]);
    activeFault = faults[i % std::size(faults)];
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  stop = true;
  for (std::thread& t : users) t.join();
  sim_->clearFaults(kFaulty);
  activeFault = "none";

  report("reading loop", reader.tally);
  report("network client", remote.tally);
  report("user commands", commands.tally);
  for (const User* u : {&reader, &remote, &commands}) {
    for (const std::string& w : u->tally.wrong) ADD_FAILURE() << "wrong answer: " << w;
  }
  // Each user got through to every well-behaved device.
  for (int a = 1; a <= kDevices; ++a) {
    if (a == kFaulty) continue;
    EXPECT_GT(reader.tally.good[Tally::Data][a], 0) << a;
    EXPECT_GT(remote.tally.good[Tally::Identity][a] + remote.tally.good[Tally::Data][a], 0) << a;
    EXPECT_GT(commands.tally.good[Tally::ClockRead][a] + commands.tally.good[Tally::Counters][a], 0) << a;
  }

  // Afterwards the line, the server and the client serve everyone again (the
  // tail of a stalled answer may still spoil the first exchange or two).
  User after(line_, expected_), afterRemote(client_, expected_);
  for (int a = 1; a <= kDevices; ++a) {
    for (int attempt = 0; attempt < 3 && !after.tally.good[Tally::Data][a]; ++attempt) after.data(a);
    for (int attempt = 0; attempt < 3 && !after.tally.good[Tally::Identity][a]; ++attempt) after.identity(a);
    for (int attempt = 0; attempt < 3 && !after.tally.good[Tally::ClockRead][a]; ++attempt) after.clockRead(a);
    for (int attempt = 0; attempt < 3 && !afterRemote.tally.good[Tally::Data][a]; ++attempt) afterRemote.data(a);
    for (int op : {Tally::Data, Tally::Identity, Tally::ClockRead})
      EXPECT_EQ(after.tally.good[op][a], 1) << Tally::kNames[op] << " of " << a << " after the stress";
    EXPECT_EQ(afterRemote.tally.good[Tally::Data][a], 1) << "network data of " << a << " after the stress";
  }
  for (const User* u : {&after, &afterRemote})
    for (const std::string& w : u->tally.wrong) ADD_FAILURE() << "wrong answer after the stress: " << w;
}
