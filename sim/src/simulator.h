#pragma once
// The simulated set-up at run time: one Line per line of the seed, each on its
// own pseudo-terminal, started and stopped together.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "line/line.h"
#include "seed/seed.h"

namespace morvell::sim {

struct SimulatorOptions {
  // Overrides the seed's wire_time on every line when set.
  std::optional<bool> wireTime;
};

class Simulator {
 public:
  explicit Simulator(SetupPlan plan, SimulatorOptions options = {});
  ~Simulator();
  Simulator(const Simulator&) = delete;
  Simulator& operator=(const Simulator&) = delete;

  void start();
  void stop();

  // Null when the seed has no such line.
  Line* line(int number);
  std::vector<Line*> lines();
  const FirmwareConstants& firmware() const { return firmware_; }
  // The stand every line shares.
  Stand& stand() { return *stand_; }

  // "1=/dev/pts/5" pairs joined by `separator`, as the library's port map takes them.
  std::string portMap(char separator = '\n') const;

 private:
  FirmwareConstants firmware_;
  std::shared_ptr<Stand> stand_;
  std::map<int, std::unique_ptr<Line>> lines_;
};

}  // namespace morvell::sim
