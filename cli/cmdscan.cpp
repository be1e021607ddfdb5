// scan: who answers on the line, at one speed or several.
#include <unistd.h>

#include <algorithm>
#include <sstream>

#include "io4710/port_list.h"

#include "commands.h"
#include "exitcodes.h"
#include "identityrow.h"
#include "opening.h"
#include "programtables.h"

namespace morvell::cli {

namespace {

// Removed from every address list before scanning.
constexpr int kBroadcast = 0xFF;

// "all" takes the program's search speeds. Otherwise each comma-separated item must be a number
// that IsLineSpeed accepts. Results are appended to `out`, and an empty result is false.
bool ParseSpeeds(const std::string& text, std::vector<uint32_t>& out) {
  if (text == "all") {
    out = SearchSpeeds();
    return true;
  }
  std::istringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    int64_t v = 0;
    if (!ParseNumber(item, 1, UINT32_MAX, v) || !IsLineSpeed(v)) return false;
    out.push_back(static_cast<uint32_t>(v));
  }
  return !out.empty();
}

std::string SpeedsText(const std::vector<uint32_t>& speeds) {
  std::string text;
  for (const uint32_t s : speeds) text += (text.empty() ? "" : ",") + std::to_string(s);
  return text;
}

// The serial devices of this computer, with the COM number each has in the
// port map; no line is opened.
int ListPorts(Session& session) {
  const std::vector<io4710::SerialPortInfo> ports = io4710::listSerialPorts();
  for (const io4710::SerialPortInfo& port : ports) {
    Row row;
    int com = 0;
    // The first COM number whose mapped path equals the port's path, or "/dev/" plus its device
    // name. The `com == 0` test stops at that first match, and 0 prints as an empty cell.
    for (int n = 1; n <= kComCount && com == 0; ++n)
      if (ComPath(session.Line().portMap, n) == port.path ||
          (!port.device.empty() && ComPath(session.Line().portMap, n) == "/dev/" + port.device))
        com = n;
    row.Add("path", Value::Text(port.path));
    row.Add("device", Value::Text(port.device));
    row.Add("com", Value::Text(com ? "COM" + std::to_string(com) : std::string()));
    row.Add("vendor_id", Value::Text(port.vendorId));
    row.Add("product_id", Value::Text(port.productId));
    row.Add("manufacturer", Value::Text(port.manufacturer));
    row.Add("product", Value::Text(port.product));
    row.Add("serial", Value::Text(port.serial));
    if (!session.Write(row)) return kExitDevice;
  }
  // An empty list is still a successful exit, with a message.
  if (ports.empty()) session.Message("this computer has no serial devices");
  return kExitDone;
}

}  // namespace

int RunScan(Session& session, const Arguments& args) {
  if (args.Has("--ports")) {
    // --ports lists serial devices only, so any address or speed given with it is a usage error.
    if (args.Has("--from") || args.Has("--to") || args.Has("--speeds") || !args.Words().empty())
      return CommandUsageError(session, "scan", "--ports takes no addresses and no speeds");
    return ListPorts(session);
  }
  // The default range is 0x00..0xFE, which already leaves out the broadcast address.
  int from = 0, to = 254;
  if (args.Has("--from") && !ParseAddress(args.Get("--from"), from))
    return CommandUsageError(session, "scan", "--from: not an address");
  if (args.Has("--to") && !ParseAddress(args.Get("--to"), to))
    return CommandUsageError(session, "scan", "--to: not an address");
  if (from > to) return CommandUsageError(session, "scan", "--from is above --to");
  std::vector<int> addresses;
  // Used only in the no-answer message. A given list replaces it with the word as typed.
  std::string range = HexText(static_cast<uint32_t>(from), 2) + ".." + HexText(static_cast<uint32_t>(to), 2);
  if (!args.Words().empty()) {
    // The address list and --from/--to are alternatives; giving both is an error.
    if (args.Has("--from") || args.Has("--to"))
      return CommandUsageError(session, "scan", "give the addresses either as a list or with --from and --to");
    if (!ParseAddresses(args.Words()[0], addresses))
      return CommandUsageError(session, "scan", "not an address, a list or a range of addresses");
    range = args.Words()[0];
  } else {
    for (int a = from; a <= to; ++a) addresses.push_back(a);
  }
  // The broadcast address is never asked who it is.
  addresses.erase(std::remove(addresses.begin(), addresses.end(), kBroadcast), addresses.end());
  std::vector<uint32_t> speeds;
  if (args.Has("--speeds")) {
    if (!ParseSpeeds(args.Get("--speeds"), speeds))
      return CommandUsageError(session, "scan", "--speeds: a comma-separated list of " + LineSpeedsText() + ", or all");
  } else {
    // Without --speeds, only the line's own speed is scanned.
    speeds = {session.Line().speed};
  }
  const bool network = session.Line().name.kind == LineName::Kind::Pipe;
  // Speed 0 is only a label here: no speed is probed or set on a network channel.
  if (network) speeds = {0};  // a network channel has no speed of its own

  const io_handle_t handle = OpenSessionLine(session);
  if (handle == IO4710_NO_CHANNEL) return kExitLine;
  Channel channel(handle);

  const long perSpeed = static_cast<long>(addresses.size());
  ProgressBar& progress = session.Progress();
  // The total is addresses × speeds, for example 254 × 3 = 762. A speed that is skipped adds its
  // whole share to `done`, so the bar still reaches the end.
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
      // The broadcast probe is used only with several speeds. A speed that fails to be set is
      // skipped with either count.
      if ((probe && !comCheckDeviceSpeed(handle, speed, 0)) || !comSetSpeed(handle, speed)) {
        done += perSpeed;
        continue;
      }
    }
    for (const int address : addresses) {
      if (session.StopRequested()) break;
      progress.Show(done, std::to_string(speed) + " baud, " + HexText(static_cast<uint32_t>(address), 2));
      FoundDevice device;
      device.line = session.Line().name.given;
      device.speed = speed;
      device.address = address;
      errClear();
      device.answer = kvGetType(handle, address, &device.identity);
      ++done;
      if (device.answer == IO_MODEL_NONE) {
        // A silent address is the rule in a scan; a port that went away ends it.
        const std::string path = LineDevicePath(session.Line());
        // A silent address ends the scan only if the line's device path has disappeared. An empty
        // path skips this check.
        if (!path.empty() && ::access(path.c_str(), F_OK) != 0) {
          progress.Clear();
          return ReportExchangeFailure(session, address, "identity");
        }
        continue;
      }
      // The progress bar is cleared before each row is written.
      progress.Clear();
      if (!session.Write(ScanRow(device))) return kExitDevice;
      ++found;
    }
  }
  progress.Clear();
  if (session.StopRequested()) return kExitInterrupted;
  // Finding no device at all exits as a device error, and the message names the line, the speeds
  // and the address range.
  if (found == 0) {
    session.Message("no device answered on " + session.Line().name.given + " at " +
                    (network ? std::string("the network channel") : SpeedsText(speeds) + " baud") + ", addresses " +
                    range);
    return kExitDevice;
  }
  return kExitDone;
}

}  // namespace morvell::cli
