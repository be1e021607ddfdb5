/*
 * Interprets one text command against a running Simulator. The first word picks the verb, the rest
 * is read from an istringstream, and the chosen line, device, instrument or stand is changed or
 * described. A successful reply is plain text whose last line is "ok"; a failure is a single
 * "error: ..." line made by error(). The helpers pick a line and device address, trim text, take
 * the rest of a line and write a file by rename.
 */
#include "control/control_commands.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <sstream>
#include <vector>

#include "line/values.h"
#include "seed/seed_writer.h"
#include "simulator.h"

namespace morvell::sim {
namespace {

constexpr std::string_view kHelp =
    "lines\n"
    "fault <line> <address> <kind> [once|always] [bytes=..] [ms=N] [cut=N] [length=N]\n"
    "  aim: [cmd=N] [after=K] [times=N]\n"
    "  kinds: silence garbage crc-header crc-packet crc-end short wrong-length stall disconnect ignore-writes babble\n"
    "         corrupt-record <slot> [archive=N] [bytes=..]   alter-write field=<name> [at=N] [bytes=..]\n"
    "clear <line> <address>\n"
    "set <line> <address> <key>=<value>\n"
    "wire <line> on|off\n"
    "show <line> <address> | show stand\n"
    "stand [I=.. U=.. angle=.. f=..]   (per phase: IA= UB= angleC= ...)\n"
    "instrument <line> [key=value]     (flavour, speed, turnaround_ms, fault=<kind> once|always, clear=1)\n"
    "save <file>\n"
    "log [count]\n";

std::string error(const std::string& why) { return "error: " + why + "\n"; }

struct Target {
  Line* line = nullptr;
  uint16_t address = 0;
};

// Reads the line and address tokens; on failure it stores the reason in why and returns nullopt
// through the comma operator. Addresses above 0xFFFF are refused before narrowing to uint16_t: "2
// 70000" gives "bad line or address".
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

// Strips spaces and tabs at the front, and spaces, tabs and carriage returns at the end; text that
// is all blanks ends up empty.
std::string trimmed(std::string s) {
  s.erase(0, s.find_first_not_of(" \t"));
  s.erase(s.find_last_not_of(" \t\r") + 1);
  return s;
}

// Returns what is left of the command after the words already read, leading space included.
std::string rest(std::istringstream& in) {
  std::string r;
  std::getline(in, r);
  return r;
}

// Writes `text` to `path` through a new file beside it, renamed over the
// target: a half-written seed is never seen, and only a regular file (or
// nothing) at the path is replaced.
bool saveFile(const std::string& path, const std::string& text, std::string& why) {
  struct stat st {};
  // lstat does not follow a symbolic link, so a link at the path counts as not regular and is
  // refused.
  if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return why = path + " is not a regular file", false;
  const std::string temporary = path + ".tmp" + std::to_string(::getpid());
  // O_EXCL and O_NOFOLLOW make the open fail when anything, a link included, already has the
  // temporary name; the pid keeps two simulators saving to one path apart.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return why = "cannot create " + temporary + ": " + std::strerror(errno), false;
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write of zero bytes, or an error other than EINTR, ends the loop with done short of the
    // size.
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  // The data is flushed with fsync before the rename, so the renamed file holds the data and not
  // just the name.
  const bool written = done == text.size() && ::fsync(fd) == 0;
  ::close(fd);
  // The temporary file is removed when any step failed, so the target is left as it was.
  if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
    why = "cannot write " + path + ": " + std::strerror(errno);
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace

std::string runControlCommand(Simulator& sim, std::string_view command) {
  std::istringstream in{std::string(command)};
  std::string verb, why;
  // A command of only whitespace has no verb.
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
    // The default count is 20. Entries of all lines are merged and sorted by their `at` field, and
    // the last count of them are printed: with 50 entries and count 20, entries 30 to 49.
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
    // A missing line and a word other than on or off both give the same usage error.
    Line* line = n ? sim.line(static_cast<int>(*n)) : nullptr;
    if (!line || !on) return error("wire <line> on|off");
    line->setWireTime(*on);
    return "ok\n";
  }

  if (verb == "save") {
    // The name is the whole rest of the line, so it may contain spaces.
    const std::string path = trimmed(rest(in));
    if (path.empty()) return error("save takes a file name");
    return saveFile(path, writeSeed(sim), why) ? "ok\n" : error(why);
  }

  // "show stand" is matched on the whole remainder, before the line-and-address form below, and
  // answered as a bare "stand".
  if (verb == "show" && trimmed(std::string(command.substr(command.find(verb) + verb.size()))) == "stand")
    return runControlCommand(sim, "stand");

  if (verb == "stand") {
    const std::string assignments = rest(in);
    // Assignments are applied only when the rest holds more than blanks; the stand is shown either
    // way, unless the change failed.
    if (assignments.find_first_not_of(" \t\r") != std::string::npos && !sim.stand().setAll(assignments, why))
      return error(why);
    std::string out;
    for (const auto& l : sim.stand().show()) out += l + "\n";
    return out + "ok\n";
  }

  if (verb == "instrument") {
    std::string lineText;
    auto n = (in >> lineText) ? parseUnsigned(lineText) : std::nullopt;
    Line* line = n ? sim.line(static_cast<int>(*n)) : nullptr;
    if (!line) return error("instrument <line> [key=value]");
    std::string assignment = rest(in), out;
    // Without '=' the instrument is only shown; with it, the text before the first '=' is the key
    // and everything after it is the value.
    const size_t eq = assignment.find('=');
    bool ok = true;
    // withPeer returning false is taken to mean the line has no instrument.
    if (!line->withPeer([&](FramePeer& peer) {
          if (eq != std::string::npos)
            ok = peer.configure(trimmed(assignment.substr(0, eq)), trimmed(assignment.substr(eq + 1)), why);
          for (const auto& l : peer.show()) out += l + "\n";
        }))
      return error("no instrument on line " + lineText);
    // ok changes only through configure; on failure the shown lines are dropped and just the error
    // is returned.
    return ok ? out + "ok\n" : error(why);
  }

  // These four verbs take a line and an address first; show arrives here only in forms other than
  // "show stand".
  if (verb == "fault" || verb == "clear" || verb == "set" || verb == "show") {
    auto t = target(sim, in, why);
    if (!t) return error(why);
    if (verb == "show") {
      std::string out;
      if (!t->line->withDevice(t->address, [&](Device& d) {
            for (const auto& l : d.show()) out += l + "\n";
          }))
        return error("no device at that address");
      return out + "ok\n";
    }
    if (verb == "clear") return t->line->clearFaults(t->address) ? "ok\n" : error("no device at that address");
    if (verb == "fault") {
      // The rest of the line is parsed as the fault rule: its kind and options.
      auto rule = parseFault(rest(in), why);
      if (!rule) return error(why);
      return t->line->injectFault(t->address, *rule) ? "ok\n" : error("no device at that address");
    }
    std::string assignment = rest(in);
    const size_t eq = assignment.find('=');
    if (eq == std::string::npos) return error("set takes key=value");
    const std::string key = trimmed(assignment.substr(0, eq)), value = trimmed(assignment.substr(eq + 1));
    // Key and value are trimmed and passed to the device's configuration, whose reason is returned
    // on failure.
    return t->line->configureDevice(t->address, key, value, why) ? "ok\n" : error(why);
  }

  return error("unknown command '" + verb + "' (try help)");
}

}  // namespace morvell::sim
