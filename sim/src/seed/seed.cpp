#include "seed/seed.h"

#include <fstream>
#include <sstream>

#include "devices/device_kinds.h"
#include "devices/transducer/transducer.h"
#include "instruments/energomonitor.h"
#include "line/values.h"
#include "seed/seed_file.h"

namespace morvell::sim {
namespace {

int lineNumber(const SeedSection& s, std::string_view text) {
  auto v = parseUnsigned(text);
  // The error names the section header's line, not the entry's.
  if (!v || *v < 1 || *v > 255) throw SeedError(s.line, "line numbers are 1..255");
  return static_cast<int>(*v);
}

void readFirmware(const SeedSection& s, FirmwareConstants& fw) {
  for (const auto& e : s.entries) {
    auto v = parseUnsigned(e.value);
    // Values above 32 bits are rejected before the cast, so they cannot pass truncated.
    if (!v || *v > 0xFFFFFFFF || !fw.set(e.key, static_cast<uint32_t>(*v)))
      throw SeedError(e.line, "unknown firmware constant or value out of range: " + e.key);
  }
}

void readLine(const SeedSection& s, LinePlan& plan) {
  for (const auto& e : s.entries) {
    if (e.key == "wire_time") {
      auto v = parseSwitch(e.value);
      if (!v) throw SeedError(e.line, "wire_time takes on or off");
      plan.wireTime = *v;
    } else if (e.key == "speed") {
      auto v = parseUnsigned(e.value);
      // Any nonzero rate up to 4000000 is accepted.
      if (!v || *v == 0 || *v > 4000000) throw SeedError(e.line, "speed takes a baud rate");
      plan.initialSpeed = static_cast<uint32_t>(*v);
    } else {
      throw SeedError(e.line, "unknown line option '" + e.key + "'");
    }
  }
}

void readStand(const SeedSection& s, Stand& stand) {
  for (const auto& e : s.entries) {
    std::string error;
    if (!stand.set(e.key, e.value, error)) throw SeedError(e.line, error);
  }
}

// An instrument section: its line, then its own options.
void readInstrument(const SeedSection& s, SetupPlan& plan) {
  // The instrument is given the plan's shared stand.
  auto instrument = std::make_unique<Energomonitor>(plan.stand);
  int line = 1;
  for (const auto& e : s.entries) {
    std::string error;
    if (e.key == "line")
      line = lineNumber(s, e.value);
    else if (!instrument->configure(e.key, e.value, error))
      throw SeedError(e.line, error);
  }
  // operator[] creates the line when no [line] section named it; a second instrument on the same
  // line is rejected.
  LinePlan& target = plan.lines[line];
  if (target.peer) throw SeedError(s.line, "line " + std::to_string(line) + " has an instrument already");
  target.peer = std::move(instrument);
}

// A transducer as it leaves the factory: both passwords the delivery
// password of its model, and an all-zero coefficient block.
void deliver(Device& device, const FirmwareConstants& fw, int line) {
  auto* t = dynamic_cast<transducer::Transducer*>(&device);
  if (!t) throw SeedError(line, "delivery is a transducer's key");
  const auto& id = t->identity();
  // Model 0517 and 4710 variants 05, 06 and 18 take delivery password A; every other transducer
  // takes password B.
  const bool first = id.model == transducer::kModel0517 ||
                     (id.model == transducer::kModel4710 && (id.variant == 0x05 || id.variant == 0x06 || id.variant == 0x18));
  const std::string password = std::to_string(first ? fw.deliveryPasswordA : fw.deliveryPasswordB);
  std::string error;
  // The || stops at the first failing key, and that key's error is thrown; the coefficient block
  // is 70 zero characters.
  if (!t->configure("password0", password, error) || !t->configure("password1", password, error) ||
      !t->configure("coefficients", std::string(2 * 35, '0'), error))
    throw SeedError(line, error);
}

}  // namespace

SetupPlan loadSeed(std::string_view text) {
  SetupPlan plan;
  std::vector<std::pair<Device*, int>> delivered;  // after every section: [firmware] may come later
  for (const auto& s : parseSeedSections(text)) {
    if (s.kind == "firmware") {
      readFirmware(s, plan.firmware);
      continue;
    }
    if (s.kind == "line") {
      readLine(s, plan.lines[lineNumber(s, s.label)]);
      continue;
    }
    if (s.kind == "stand") {
      readStand(s, *plan.stand);
      continue;
    }
    if (s.kind == "energomonitor") {
      readInstrument(s, plan);
      continue;
    }
    auto device = makeDevice(s.kind, plan.stand);
    if (!device) throw SeedError(s.line, "unknown section or device kind '" + s.kind + "'");
    int line = 1;
    std::vector<FaultPlan> faults;
    for (const auto& e : s.entries) {
      std::string error;
      if (e.key == "line") {
        line = lineNumber(s, e.value);
      } else if (e.key == "fault") {
        auto f = parseFault(e.value, error);
        if (!f) throw SeedError(e.line, error);
        faults.push_back(*f);
      } else if (e.key == "delivery") {
        auto v = parseSwitch(e.value);
        if (!v) throw SeedError(e.line, "delivery takes on or off");
        // Raw pointers stay valid after the unique_ptr moves into the plan, because the device
        // object itself does not move; e.line is kept for the error message.
        if (*v) delivered.emplace_back(device.get(), e.line);
      } else if (!device->configure(e.key, e.value, error)) {
        throw SeedError(e.line, error);
      }
    }
    // Faults are added after all the other keys, whatever their place among the entries.
    for (const auto& f : faults) device->faults().add(f);
    plan.lines[line].devices.push_back(std::move(device));
  }
  for (const auto& [device, line] : delivered) deliver(*device, plan.firmware, line);
  for (const auto& [number, line] : plan.lines)
    if (line.peer && !line.devices.empty())
      throw SeedError(0, "line " + std::to_string(number) + " carries an instrument and devices: give the instrument a line of its own");
  return plan;
}

SetupPlan loadSeedFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw SeedError(0, "cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return loadSeed(text.str());
}

}  // namespace morvell::sim
