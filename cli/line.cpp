/*
 * Classifies the --line text, hands the library its settings and opens the channel. ParseLineName
 * sorts the text into a pipe name, COMn or a device path. ConfigureLibrary must run before
 * OpenLine, because OpenLine opens a path line as COM 1 and relies on the map "1=<path>" that
 * ConfigureLibrary set. ComPath follows the library's mapping, so failure messages can name the
 * real device file.
 */
#include "line.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <sstream>

#include "programtables.h"
#include "row.h"

namespace morvell::cli {

namespace {

constexpr int32_t kNetworkPort = 255;  // the port number network channels are opened with

// Needs at least one character after "COM" and ignores case, so a bare "COM" falls through to the
// path rules.
bool StartsWithCom(const std::string& text) {
  return text.size() > 3 && std::toupper(static_cast<unsigned char>(text[0])) == 'C' &&
         std::toupper(static_cast<unsigned char>(text[1])) == 'O' &&
         std::toupper(static_cast<unsigned char>(text[2])) == 'M';
}

// Why a serial device at `path` did not open when the library says "busy or denied".
std::string BusyOrDenied(const std::string& path) {
  // access checks read and write permission. A file that is not both readable and writable is
  // reported as denied; any other failure is put down to another program holding the port.
  if (!path.empty() && ::access(path.c_str(), R_OK | W_OK) != 0) return "access denied: " + PortNoPermissionText(path);
  return "busy (held by another program)";
}

}  // namespace

bool ParseLineName(const std::string& text, LineName& out, std::string& why) {
  out = LineName{};
  out.given = text;
  // A name that starts with two backslashes is a server's pipe name and is kept exactly as given.
  if (text.rfind("\\\\", 0) == 0) {
    out.kind = LineName::Kind::Pipe;
    return true;
  }
  if (StartsWithCom(text) && text.find('/') == std::string::npos) {
    int64_t n = 0;
    // For example, "com3" gives 3, while "COM0" or a number above kComCount fails with the range
    // message. A name containing '/' skips this step and is treated as a path.
    if (!ParseNumber(text.substr(3), 1, kComCount, n)) {
      why = "COM numbers run from COM1 to COM" + std::to_string(kComCount);
      return false;
    }
    out.kind = LineName::Kind::Com;
    out.com = static_cast<int>(n);
    return true;
  }
  if (text.empty()) {
    why = "the line is empty";
    return false;
  }
  // The library's port map separates its pairs with ';' and line breaks.
  if (text.find_first_of(";\r\n") != std::string::npos || text.front() == ' ' || text.back() == ' ') {
    why = "a device path cannot hold ';', a line break or leading and trailing blanks";
    return false;
  }
  out.kind = LineName::Kind::Path;
  // A device path is opened as COM 1, which ConfigureLibrary maps to this path.
  out.com = 1;
  return true;
}

std::string ComPath(const std::string& portMap, int n) {
  // This is the value when no entry matches: COM 3 gives /dev/ttyS2. Entries are split at ';' and
  // then at line breaks. A later entry for the same number overrides an earlier one, and an entry
  // with an empty path is ignored. For example, "3=/dev/ttyUSB0" with n of 3 gives /dev/ttyUSB0.
  std::string path = "/dev/ttyS" + std::to_string(n - 1);
  std::string pair;
  std::istringstream in(portMap);
  while (std::getline(in, pair, ';')) {
    std::istringstream lines(pair);
    std::string one;
    while (std::getline(lines, one)) {
      const size_t eq = one.find('=');
      if (eq == std::string::npos) continue;
      int64_t k = 0;
      std::string number = one.substr(0, eq);
      number.erase(0, number.find_first_not_of(" \t\r"));
      // When the text is all blanks, find_last_not_of gives npos; npos plus one wraps to 0, so the
      // whole string is erased.
      number.erase(number.find_last_not_of(" \t\r") + 1);
      std::string p = one.substr(eq + 1);
      p.erase(0, p.find_first_not_of(" \t\r"));
      p.erase(p.find_last_not_of(" \t\r") + 1);
      if (ParseNumber(number, 1, kComCount, k) && k == n && !p.empty()) path = p;
    }
  }
  return path;
}

void ConfigureLibrary(const LineSetup& setup) {
  uint8_t enabled[kComCount];
  // Every COM number is enabled, whichever one the line uses.
  for (auto& flag : enabled) flag = 1;
  xSetDLLConfig(IO_CFG_PORT_ENABLE, enabled);
  // For a path line, its single entry replaces the whole port map.
  std::string map = setup.name.kind == LineName::Kind::Path ? "1=" + setup.name.given : setup.portMap;
  xSetDLLConfig(IO_CFG_PORT_MAP, map.data());
  // A timeout of 0 leaves the library's own read timeout in place.
  if (setup.timeoutMs > 0) {
    int32_t ms = setup.timeoutMs;
    xSetDLLConfig(IO_CFG_READ_TIMEOUT, &ms);
  }
  int32_t netPort = setup.settings.netPort, clientPort = setup.settings.netClientPort;
  xSetDLLConfig(IO_CFG_NET_PORT, &netPort);
  xSetDLLConfig(IO_CFG_NET_CLIENT_PORT, &clientPort);
  // The trace file's path is set before tracing is switched on.
  if (!setup.trace.empty()) {
    std::string path = setup.trace;
    int32_t on = 1;
    xSetDLLConfig(IO_CFG_TRACE_PATH, path.data());
    xSetDLLConfig(IO_CFG_TRACE, &on);
  }
}

io_handle_t OpenLine(const LineSetup& setup, std::string& why) {
  const LineName& name = setup.name;
  io_handle_t h = IO4710_NO_CHANNEL;
  std::string path;
  if (name.kind == LineName::Kind::Pipe) {
    // A pipe is opened as a network channel on port 255, with its name passed as the address.
    h = comOpenDevice(kNetworkPort, setup.speed, IO_CANAL_NETWORK, IO_RTS_OFF, name.given.c_str());
  } else {
    path = name.kind == LineName::Kind::Path ? name.given : ComPath(setup.portMap, name.com);
    // COM lines and path lines both open directly, by COM number.
    h = comOpenDevice(name.com, setup.speed, IO_CANAL_DIRECT, IO_RTS_OFF, nullptr);
  }
  if (h != IO4710_NO_CHANNEL) return h;
  const int32_t code = comGetLastOpenError();
  switch (code) {
    case 2:
      // Code 2 on a serial line is split by stat: a file that exists yet did not open is called
      // not a serial device.
      if (!path.empty()) {
        struct stat st {};
        why = ::stat(path.c_str(), &st) == 0 ? "not a serial device (" + path + ")" : "not found (" + path + ")";
      } else {
        why = "not found (no such pipe)";
      }
      break;
    case 5: why = name.kind == LineName::Kind::Pipe ? "refused or busy" : BusyOrDenied(path); break;
    case 53: why = "unknown host"; break;
    // A zero code gives no system error number, so a general text is used instead.
    default: why = code ? "system error " + std::to_string(code) : "the line cannot be set up"; break;
  }
  return IO4710_NO_CHANNEL;
}

}  // namespace morvell::cli
