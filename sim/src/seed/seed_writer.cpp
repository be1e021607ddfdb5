/*
 * Writes a running Simulator back out as seed text, in sections loadSeed reads: the firmware
 * constants, the stand, then each line followed by its devices and its peer. Each device and peer
 * section names its line explicitly.
 */
#include "seed/seed_writer.h"

#include <cstdio>

#include "simulator.h"

namespace morvell::sim {

std::string writeSeed(Simulator& sim) {
  std::string out = "# written by morvell-sim\n\n[firmware]\n";
  const FirmwareConstants& fw = sim.firmware();
  for (auto name : kFirmwareNames) {
    char value[16];
    // Constants are written in hex, which parseUnsigned reads back through the 0x prefix.
    std::snprintf(value, sizeof value, "0x%X", *fw.get(name));
    out += std::string(name) + " = " + value + "\n";
  }
  out += "\n[stand]\n";
  for (const auto& [key, value] : sim.stand().seedEntries()) out += key + " = " + value + "\n";
  for (Line* line : sim.lines()) {
    out += "\n[line " + std::to_string(line->number()) + "]\nwire_time = " + (line->wireTime() ? "on" : "off") +
           "\nspeed = " + std::to_string(line->initialSpeed()) + "\n";
    line->forEachDevice([&](Device& d) {
      out += "\n[" + std::string(d.seedSection()) + "]\nline = " + std::to_string(line->number()) + "\n";
      for (const auto& [key, value] : d.seedEntries()) out += key + " = " + value + "\n";
      // Each fault becomes its own fault entry, since keys may repeat.
      for (const auto& f : d.faults().list()) out += "fault = " + describeFault(f) + "\n";
    });
    line->withPeer([&](FramePeer& peer) {
      out += "\n[" + std::string(peer.kind()) + "]\nline = " + std::to_string(line->number()) + "\n";
      for (const auto& [key, value] : peer.seedEntries()) out += key + " = " + value + "\n";
    });
  }
  return out;
}

}  // namespace morvell::sim
