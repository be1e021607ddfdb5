// Readings of a simulated Energomonitor 3.3 (a 942-byte answer) with real
// wire time, against the wire time of request and answer.
#include <chrono>
#include <cstdio>
#include <string>

#include "machine.h"
#include "rawreferenceport.h"
#include "referencereadings.h"
#include "sim_line.h"

namespace {

using Clock = std::chrono::steady_clock;

// Reference settings fixed for the bench: the port and speed index come from the constructor, the
// 3.3 flavour and the best limit are always on, and any limits passed to StoreLimits are dropped.
class TBenchSettings final : public morvell::TReferenceSettings {
 public:
  TBenchSettings(int port, int speedIndex) : port_(port), speed_(speedIndex) {}
  int Port() const override { return port_; }
  int SpeedIndex() const override { return speed_; }
  bool Is33() const override { return true; }
  bool AllowBestLimit() const override { return true; }
  void StoreLimits(int, int) override {}

 private:
  int port_, speed_;
};

}  // namespace

int main() {
  std::printf("Reference readings (3.3, 942-byte answer) on %s\n\n", morvell::bench::machineDescription().c_str());
  std::printf("%8s %10s %10s %8s\n", "baud", "read ms", "wire ms", "/wire");
  // Each pair gives the speed index handed to the settings and the baud the simulated line runs
  // at: index 0 goes with 9600, index 4 with 115200.
  for (const auto& [index, baud] : {std::pair{0, 9600u}, std::pair{4, 115200u}}) {
    morvell::sim::testing::SimLineOptions options;
    options.wireTime = true;
    morvell::sim::testing::SimLine sim(
        "[stand]\nI = 5\n[energomonitor]\nline = 1\nflavour = 3.3\nspeed = " + std::to_string(baud) + "\n", options);
    TBenchSettings settings(sim.comPort(), index);
    morvell::TReferenceContext context{settings, morvell::RawReferencePorts(), nullptr, {}, {}};
    constexpr int kReads = 5;
    const auto t0 = Clock::now();
    for (int i = 0; i < kReads; ++i) morvell::ReadReferenceValues(context, 0, 1);
    // The mean time of one read, over the five reads.
    const double readMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / kReads;
    // Ten bits a byte for a 6-byte request and the 942-byte answer: at 9600 baud, 948 × 10 × 1000
    // / 9600 = 987.5 ms; at 115200 about 82.3 ms.
    const double wireMs = (6 + 942) * 10.0 * 1000 / baud;
    // A ratio of 1.000 means a read took exactly its wire time.
    std::printf("%8u %10.1f %10.1f %8.3f\n", baud, readMs, wireMs, readMs / wireMs);
  }
  return 0;
}
