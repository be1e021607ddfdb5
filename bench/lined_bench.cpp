// The line service's cost: a live pass over 32 simulated transducers read
// directly and through morvell-lined on this host (wire time on), and 8
// clients reading 8 devices each on one served line, each client's pass time
// against the others'.
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "io4710.h"
#include "linedprocess.h"
#include "machine.h"
#include "pipe_block.h"
#include "sim_line.h"

namespace {

using Clock = std::chrono::steady_clock;
using morvell::lined::testing::ConnectFrom;
using morvell::lined::testing::FreeBasePort;
using morvell::lined::testing::LinedProcess;

constexpr uint32_t kLiveMask = 0xC7;  // as line_bench: three phases, energies, status

// Builds the simulated line's configuration text: one line section at `baud`, then one transducer
// section for each address 1..devices at the same speed with a 2 ms turn-around; seed(2, 19200)
// gives a line section and transducers 1 and 2.
std::string seed(int devices, unsigned baud) {
  std::string s = "[line 1]\nspeed = " + std::to_string(baud) + "\n";
  for (int a = 1; a <= devices; ++a)
    s += "[transducer]\naddress = " + std::to_string(a) + "\nspeed = " + std::to_string(baud) + "\nturnaround_ms = 2\n";
  return s;
}

// Mean ms of a live pass over devices 1..n on channel h.
double livePass(io_handle_t h, int devices, int passes, int& answered) {
  // Wall time over `passes` passes divided by their count; `answered` is only added to, so the
  // caller can total answers over several calls.
  const int bytes = datGetDataSize(kLiveMask);
  std::vector<uint8_t> raw(bytes);
  const auto t0 = Clock::now();
  for (int p = 0; p < passes; ++p)
    for (int a = 1; a <= devices; ++a) answered += ipcGetData(h, a, kLiveMask, raw.data(), bytes);
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / passes;
}

// Writes lined.conf into `dir` with the listening port `base`, the client limit and one line named
// Morvell on the simulated device, then starts the service; the caller must signal and wait for
// the returned process.
std::unique_ptr<LinedProcess> serve(const std::filesystem::path& dir, const std::string& device, unsigned baud,
                                    uint16_t base, int maxClients) {
  std::ofstream(dir / "lined.conf") << "port = " << base << "\nmax-clients = " << maxClients
                                    << "\n[line Morvell]\ndevice = " << device << "\nspeed = " << baud << "\n";
  auto lined = std::make_unique<LinedProcess>(std::vector<std::string>{"--config", (dir / "lined.conf").string()});
  // Waits until the service reports its one configured line served, so the first request does not
  // race its start; on failure the log is printed and the whole bench exits.
  if (!lined->waitForLog("serving 1 of 1")) {
    std::fprintf(stderr, "morvell-lined did not start:\n%s", lined->log().c_str());
    std::exit(1);
  }
  return lined;
}

void liveTable(const std::filesystem::path& dir) {
  std::printf("Live pass, 32 devices (command 7, mask 0x%X), direct and through morvell-lined on %s\n\n", kLiveMask,
              morvell::bench::machineDescription().c_str());
  std::printf("%8s %12s %12s %8s\n", "baud", "direct ms", "served ms", "served/direct");
  for (unsigned baud : {19200u, 115200u}) {
    morvell::sim::testing::SimLineOptions options;
    options.wireTime = true;
    morvell::sim::testing::SimLine sim(seed(32, baud), options);
    int answered = 0;
    const io_handle_t direct = comOpenDevice(sim.comPort(), baud, IO_CANAL_DIRECT, IO_RTS_OFF, "");
    if (direct == IO4710_NO_CHANNEL) std::exit(1);
    // Untimed, but its answers still count: one warm-up and three timed passes here and the same
    // again served make 8 passes of 32 devices, the 8 * 32 checked below.
    livePass(direct, 32, 1, answered);  // warm-up
    const double directMs = livePass(direct, 32, 3, answered);
    comCloseDevice(direct);
    const uint16_t base = FreeBasePort();
    auto lined = serve(dir, sim.path(), baud, base, 8);
    // The network channel connects to this port, so it must be set before comOpenDevice; the name
    // ends in the line's name from lined.conf.
    int32_t port = base;
    xSetDLLConfig(IO_CFG_NET_PORT, &port);
    const io_handle_t remote = comOpenDevice(255, 19200, IO_CANAL_NETWORK, IO_RTS_OFF, "\\\\127.0.0.1\\pipe\\Morvell");
    if (remote == IO4710_NO_CHANNEL) std::exit(1);
    livePass(remote, 32, 1, answered);
    const double servedMs = livePass(remote, 32, 3, answered);
    comCloseDevice(remote);
    // The service is stopped and waited for before the next baud, which rewrites lined.conf and
    // starts a new one.
    lined->signal(SIGTERM);
    lined->wait();
    std::printf("%8u %12.1f %12.1f %8.3f%s\n", baud, directMs, servedMs, servedMs / directMs,
                answered == 8 * 32 ? "" : "  (some did not answer)");
  }
  std::printf("\n");
}

// One identity read on a raw connection; true when answered.
bool identity(int fd, uint16_t address) {
  // Sends a command-8 block for `address` asking 10 data bytes, followed by zeroed parameter
  // bytes; MSG_NOSIGNAL turns a closed connection into a failed send instead of SIGPIPE.
  io4710::PipeBlock block;
  block.command = 8;
  block.address = address;
  block.dataCount = 10;
  uint8_t request[io4710::kPipeBlockSize + io4710::kPipeParamCount] = {};
  io4710::packPipeBlock(block, request);
  if (::send(fd, request, sizeof request, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof request)) return false;
  uint8_t reply[io4710::kPipeBlockSize + 10];
  if (::recv(fd, reply, io4710::kPipeBlockSize, MSG_WAITALL) != static_cast<ssize_t>(io4710::kPipeBlockSize))
    return false;
  // The 10 data bytes are read only when the reply header's result is nonzero; a short send or
  // read gives false.
  const bool ok = io4710::unpackPipeBlock(reply).result != 0;
  return ok && ::recv(fd, reply + io4710::kPipeBlockSize, 10, MSG_WAITALL) == 10;
}

void fairnessTable(const std::filesystem::path& dir) {
  // 64 transducers on one line; client c asks addresses c*8+1..c*8+8, so client 2 asks 17..24 and
  // no two clients share a device.
  constexpr int kClients = 8, kEach = 8, kPasses = 4;
  constexpr unsigned kBaud = 115200;
  std::printf("8 clients, 8 devices each (identity), one served line at %u baud, %d passes, on %s\n\n", kBaud, kPasses,
              morvell::bench::machineDescription().c_str());
  morvell::sim::testing::SimLineOptions options;
  options.wireTime = true;
  morvell::sim::testing::SimLine sim(seed(kClients * kEach, kBaud), options);
  const uint16_t base = FreeBasePort();
  auto lined = serve(dir, sim.path(), kBaud, base, kClients);
  std::vector<double> passMs(kClients);
  std::atomic<int> failures{0};
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c)
    clients.emplace_back([&, c] {
      const int fd = ConnectFrom("127.0.0.1", base);
      const auto t0 = Clock::now();
      for (int p = 0; p < kPasses; ++p)
        for (int d = 1; d <= kEach; ++d)
          if (!identity(fd, static_cast<uint16_t>(c * kEach + d))) ++failures;
      // Each thread writes only its own slot, and the slots are read only after every thread is
      // joined.
      passMs[c] = std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / kPasses;
      ::close(fd);
    });
  for (auto& t : clients) t.join();
  lined->signal(SIGTERM);
  lined->wait();
  std::printf("%8s %12s %8s\n", "client", "pass ms", "/mean");
  double mean = 0;
  // Summing ms / kClients gives the mean directly, so a /mean of 1.000 is an average client.
  for (double ms : passMs) mean += ms / kClients;
  for (int c = 0; c < kClients; ++c) std::printf("%8d %12.1f %8.3f\n", c + 1, passMs[c], passMs[c] / mean);
  // A slowest/fastest ratio near 1 means the served line shared its time evenly among the clients.
  const auto [lo, hi] = std::minmax_element(passMs.begin(), passMs.end());
  std::printf("slowest/fastest %.3f%s\n\n", *hi / *lo, failures ? "  (some did not answer)" : "");
}

}  // namespace

int main(int argc, char** argv) {
  const std::string only = argc > 1 ? argv[1] : "";
  // The process id keeps concurrent runs from sharing one lined.conf.
  const auto dir = std::filesystem::temp_directory_path() / ("lined-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // "live" or "fair" picks one table, no argument runs both, and any other argument runs neither.
  if (only.empty() || only == "live") liveTable(dir);
  if (only.empty() || only == "fair") fairnessTable(dir);
  std::filesystem::remove_all(dir);
  return 0;
}
