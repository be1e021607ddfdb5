/*
 * Builds one Line per planned line number, moving that line's devices and its peer out of the
 * plan. It then starts, stops and looks up the lines by number. Every line is given the
 * simulator's firmware_ member, and the stand is shared through stand_.
 */
#include "simulator.h"

namespace morvell::sim {

Simulator::Simulator(SetupPlan plan, SimulatorOptions options) : firmware_(plan.firmware), stand_(plan.stand) {
  for (auto& [number, linePlan] : plan.lines) {
    LineOptions lo;
    lo.number = number;
    lo.initialSpeed = linePlan.initialSpeed;
    // The command-line option wins over the seed, and the seed wins over off.
    lo.wireTime = options.wireTime.value_or(linePlan.wireTime.value_or(false));
    auto line = std::make_unique<Line>(lo, firmware_);
    for (auto& d : linePlan.devices) line->addDevice(std::move(d));
    if (linePlan.peer) line->setPeer(std::move(linePlan.peer));
    lines_.emplace(number, std::move(line));
  }
}

// Destroying the simulator stops every line.
Simulator::~Simulator() { stop(); }

void Simulator::start() {
  for (auto& [n, line] : lines_) line->start();
}

void Simulator::stop() {
  for (auto& [n, line] : lines_) line->stop();
}

Line* Simulator::line(int number) {
  auto it = lines_.find(number);
  return it == lines_.end() ? nullptr : it->second.get();
}

std::vector<Line*> Simulator::lines() {
  std::vector<Line*> out;
  for (auto& [n, line] : lines_) out.push_back(line.get());
  return out;
}

// Map order lists the lines by ascending number, and the separator goes only between pairs:
// "1=/dev/pts/5\n2=/dev/pts/6".
std::string Simulator::portMap(char separator) const {
  std::string map;
  for (const auto& [n, line] : lines_) {
    if (!map.empty()) map += separator;
    map += std::to_string(n) + "=" + line->path();
  }
  return map;
}

}  // namespace morvell::sim
