#include "sim_line.h"

#include <io4710.h>

#include <iterator>
#include <map>
#include <mutex>

namespace morvell::sim::testing {
namespace {

// The library takes one port map for the whole process; every SimLine alive
// adds its ports to it, and the map handed over is the union of them all.
class PortMaps {
 public:
  void add(const std::map<int, std::string>& ports) {
    std::lock_guard lock(mutex_);
    for (const auto& [com, path] : ports) ports_[com] = path;
    apply();
  }
  void remove(const std::map<int, std::string>& ports) {
    std::lock_guard lock(mutex_);
    for (const auto& [com, path] : ports)
      if (auto it = ports_.find(com); it != ports_.end() && it->second == path) ports_.erase(it);
    apply();
  }

 private:
  void apply() {
    std::string text;
    for (const auto& [com, path] : ports_) text += std::to_string(com) + "=" + path + ";";
    xSetDLLConfig(IO_CFG_PORT_MAP, text.data());
  }
  std::mutex mutex_;
  std::map<int, std::string> ports_;
};

PortMaps& portMaps() {
  static PortMaps maps;
  return maps;
}

void setLibraryFirmware(const FirmwareConstants& fw) {
  // The constants the devices check; the expected checksums are the program's alone.
  for (const auto& [id, name] : kFirmwareIds) {
    TFirmwareConst c{id, *fw.get(name)};
    xSetDLLConfig(IO_CFG_FIRMWARE, &c);
  }
}

bool sameFirmware(const FirmwareConstants& a, const FirmwareConstants& b) {
  for (auto name : kFirmwareNames)
    if (a.get(name) != b.get(name)) return false;
  return true;
}

}  // namespace

SimLine::SimLine(std::string_view seedText, SimLineOptions options) : options_(options) {
  sim_ = std::make_unique<Simulator>(loadSeed(seedText), SimulatorOptions{options.wireTime});
  sim_->start();
  for (Line* l : sim_->lines()) {
    if (!portMap_.empty()) portMap_ += ';';
    portMap_ += std::to_string(comPort(l->number())) + "=" + l->path();
    ports_[comPort(l->number())] = l->path();
  }
  if (options_.mapPorts) portMaps().add(ports_);
  // The library starts with the same defaults; only a seed that changes them needs telling.
  if (options_.shareFirmware && !sameFirmware(sim_->firmware(), FirmwareConstants{})) {
    setLibraryFirmware(sim_->firmware());
    firmwareShared_ = true;
  }
}

SimLine::~SimLine() { stop(); }

void SimLine::stop() {
  if (!sim_) return;
  sim_->stop();
  if (options_.mapPorts) portMaps().remove(ports_);
  if (firmwareShared_) setLibraryFirmware(FirmwareConstants{});
  sim_.reset();
}

Line& SimLine::line(int number) {
  Line* l = sim_ ? sim_->line(number) : nullptr;
  if (!l) throw std::invalid_argument("no line " + std::to_string(number));
  return *l;
}

void SimLine::injectFault(uint16_t address, std::string_view fault, int line) {
  std::string error;
  auto rule = parseFault(fault, error);
  if (!rule) throw std::invalid_argument(error);
  if (!this->line(line).injectFault(address, *rule)) throw std::invalid_argument("no device at that address");
}

void SimLine::clearFaults(uint16_t address, int line) {
  if (!this->line(line).clearFaults(address)) throw std::invalid_argument("no device at that address");
}

}  // namespace morvell::sim::testing
