// scan: who answers on the line, at one speed or several.
#include <sstream>

#include "commands.h"
#include "exitcodes.h"
#include "identityrow.h"
#include "opening.h"
#include "programtables.h"

namespace morvell::cli {

namespace {

constexpr int kBroadcast = 0xFF;
constexpr int64_t kMaxSpeed = 4000000;

bool ParseSpeeds(const std::string& text, std::vector<uint32_t>& out) {
  if (text == "all") {
    out = SearchSpeeds();
    return true;
  }
  std::istringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    int64_t v = 0;
    if (!ParseNumber(item, 1, kMaxSpeed, v)) return false;
    out.push_back(static_cast<uint32_t>(v));
  }
  return !out.empty();
}

std::string SpeedsText(const std::vector<uint32_t>& speeds) {
  std::string text;
  for (const uint32_t s : speeds) text += (text.empty() ? "" : ",") + std::to_string(s);
  return text;
}

}  // namespace

int RunScan(Session& session, const Arguments& args) {
  int from = 0, to = 254;
  if (args.Has("--from") && !ParseAddress(args.Get("--from"), from))
    return CommandUsageError(session, "scan", "--from: not an address");
  if (args.Has("--to") && !ParseAddress(args.Get("--to"), to))
    return CommandUsageError(session, "scan", "--to: not an address");
  if (from > to) return CommandUsageError(session, "scan", "--from is above --to");
  std::vector<uint32_t> speeds;
  if (args.Has("--speeds")) {
    if (!ParseSpeeds(args.Get("--speeds"), speeds))
      return CommandUsageError(session, "scan", "--speeds: a comma-separated list of speeds, or all");
  } else {
    speeds = {session.Line().speed};
  }
  const bool network = session.Line().name.kind == LineName::Kind::Pipe;
  if (network) speeds = {0};  // a network channel has no speed of its own

  const io_handle_t handle = OpenSessionLine(session);
  if (handle == IO4710_NO_CHANNEL) return kExitLine;
  Channel channel(handle);

  const long perSpeed = to - from + 1 - (from <= kBroadcast && kBroadcast <= to ? 1 : 0);
  ProgressBar& progress = session.Progress();
  progress.Start(perSpeed * static_cast<long>(speeds.size()));
  // Over several speeds, only those at which something answers the broadcast
  // probe are scanned address by address, as the program's search does.
  const bool probe = speeds.size() > 1;
  long done = 0;
  int found = 0;
  for (const uint32_t speed : speeds) {
    if (session.StopRequested()) break;
    if (!network) {
      progress.Show(done, "probing " + std::to_string(speed) + " baud");
      if ((probe && !comCheckDeviceSpeed(handle, speed, 0)) || !comSetSpeed(handle, speed)) {
        done += perSpeed;
        continue;
      }
    }
    for (int address = from; address <= to && !session.StopRequested(); ++address) {
      if (address == kBroadcast) continue;
      progress.Show(done, std::to_string(speed) + " baud, " + HexText(static_cast<uint32_t>(address), 2));
      FoundDevice device;
      device.line = session.Line().name.given;
      device.speed = speed;
      device.address = address;
      device.answer = kvGetType(handle, address, &device.identity);
      ++done;
      if (device.answer == IO_MODEL_NONE) continue;
      progress.Clear();
      if (!session.Write(ScanRow(device))) return kExitDevice;
      ++found;
    }
  }
  progress.Clear();
  if (session.StopRequested()) return kExitInterrupted;
  if (found == 0) {
    session.Message("no device answered on " + session.Line().name.given + " at " +
                    (network ? std::string("the network channel") : SpeedsText(speeds) + " baud") + ", addresses " +
                    std::to_string(from) + ".." + std::to_string(to));
    return kExitDevice;
  }
  return kExitDone;
}

}  // namespace morvell::cli
