#include "control/control_commands.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "line/values.h"
#include "simulator.h"

namespace morvell::sim {
namespace {

constexpr std::string_view kHelp =
    "lines\n"
    "fault <line> <address> <kind> [once|always] [bytes=..] [ms=N] [cut=N] [length=N]\n"
    "  kinds: silence garbage crc-header crc-packet crc-end short wrong-length stall disconnect ignore-writes babble\n"
    "clear <line> <address>\n"
    "set <line> <address> <key>=<value>\n"
    "wire <line> on|off\n"
    "log [count]\n";

std::string error(const std::string& why) { return "error: " + why + "\n"; }

struct Target {
  Line* line = nullptr;
  uint16_t address = 0;
};

std::optional<Target> target(Simulator& sim, std::istringstream& in, std::string& why) {
  std::string lineText, addressText;
  if (!(in >> lineText >> addressText)) return why = "line and address expected", std::nullopt;
  auto n = parseUnsigned(lineText);
  auto a = parseUnsigned(addressText);
  if (!n || !a || *a > 0xFFFF) return why = "bad line or address", std::nullopt;
  Line* line = sim.line(static_cast<int>(*n));
  if (!line) return why = "no line " + lineText, std::nullopt;
  return Target{line, static_cast<uint16_t>(*a)};
}

std::string rest(std::istringstream& in) {
  std::string r;
  std::getline(in, r);
  return r;
}

}  // namespace

std::string runControlCommand(Simulator& sim, std::string_view command) {
  std::istringstream in{std::string(command)};
  std::string verb, why;
  if (!(in >> verb)) return error("empty command");

  if (verb == "help") return std::string(kHelp) + "ok\n";

  if (verb == "lines") {
    std::string out;
    for (Line* line : sim.lines()) {
      out += "line " + std::to_string(line->number()) + " " + line->path() + " " +
             std::to_string(line->clientSpeed()) + " baud" + (line->wireTime() ? " wire-time" : "") + "\n";
      for (const auto& d : line->describeDevices()) out += "  " + d + "\n";
    }
    return out + "ok\n";
  }

  if (verb == "log") {
    size_t count = 20;
    std::string n;
    if (in >> n) {
      auto v = parseUnsigned(n);
      if (!v) return error("log takes a count");
      count = *v;
    }
    std::vector<LoggedRequest> all;
    for (Line* line : sim.lines()) {
      auto e = line->log().entries();
      all.insert(all.end(), e.begin(), e.end());
    }
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.at < b.at; });
    std::string out;
    for (size_t i = all.size() > count ? all.size() - count : 0; i < all.size(); ++i) out += all[i].text() + "\n";
    return out + "ok\n";
  }

  if (verb == "wire") {
    std::string lineText, onOff;
    if (!(in >> lineText >> onOff)) return error("wire <line> on|off");
    auto n = parseUnsigned(lineText);
    auto on = parseSwitch(onOff);
    Line* line = n ? sim.line(static_cast<int>(*n)) : nullptr;
    if (!line || !on) return error("wire <line> on|off");
    line->setWireTime(*on);
    return "ok\n";
  }

  if (verb == "fault" || verb == "clear" || verb == "set") {
    auto t = target(sim, in, why);
    if (!t) return error(why);
    if (verb == "clear") return t->line->clearFaults(t->address) ? "ok\n" : error("no device at that address");
    if (verb == "fault") {
      auto spec = parseFault(rest(in), why);
      if (!spec) return error(why);
      return t->line->injectFault(t->address, *spec) ? "ok\n" : error("no device at that address");
    }
    std::string assignment = rest(in);
    const size_t eq = assignment.find('=');
    if (eq == std::string::npos) return error("set takes key=value");
    auto strip = [](std::string s) {
      s.erase(0, s.find_first_not_of(" \t"));
      s.erase(s.find_last_not_of(" \t\r") + 1);
      return s;
    };
    const std::string key = strip(assignment.substr(0, eq)), value = strip(assignment.substr(eq + 1));
    return t->line->configureDevice(t->address, key, value, why) ? "ok\n" : error(why);
  }

  return error("unknown command '" + verb + "' (try help)");
}

}  // namespace morvell::sim
