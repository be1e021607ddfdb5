/*
 * Shared steps of the device commands: opening the session's line, parsing addresses, reading and
 * checking a device's identity, and turning library failures into session messages and exit codes.
 * ReadIdentity clears the library error before kvGetType, so ExchangeFailure, which reads the last
 * error, describes that one exchange. ReadTransducer builds on ReadIdentity and refuses I/O
 * modules. ReportExchangeFailure checks for a stop first, then for a vanished device file, and
 * only then blames the device.
 */
#include "opening.h"

#include <unistd.h>

#include "commands.h"
#include "exitcodes.h"
#include "row.h"
#include "identityrow.h"

namespace morvell::cli {

io_handle_t OpenSessionLine(Session& session) {
  std::string why;
  const io_handle_t h = OpenLine(session.Line(), why);
  if (h == IO4710_NO_CHANNEL) session.Message("the line " + session.Line().name.given + " does not open: " + why);
  return h;
}

bool ParseAddress(const std::string& text, int& out) {
  int64_t v = 0;
  // For example, "0x10" gives 16; anything above 0xFFFF fails.
  if (!ParseNumber(text, 0, 0xFFFF, v)) return false;
  out = static_cast<int>(v);
  return true;
}

bool ParseAddresses(const std::string& text, std::vector<int>& out) {
  return ParseAddressList(text, 0, 0xFFFF, out);
}

std::string LineDevicePath(const LineSetup& line) {
  switch (line.name.kind) {
    case LineName::Kind::Path: return line.name.given;
    case LineName::Kind::Com: return ComPath(line.portMap, line.name.com);
    case LineName::Kind::Pipe: break;
  }
  return {};
}

int ReportExchangeFailure(Session& session, int address, const std::string& what) {
  // After a stop, no message is written.
  if (session.StopRequested()) return kExitInterrupted;
  const std::string path = LineDevicePath(session.Line());
  // Only existence is checked. A pipe line has an empty path and skips this check.
  if (!path.empty() && ::access(path.c_str(), F_OK) != 0) {
    session.Message("the port " + path + " of the line " + session.Line().name.given +
                    " went away (a USB adapter unplugged?); run again when it is back");
    return kExitLine;
  }
  session.Message(AddressText(address) + ", " + what + ": " + ExchangeFailure());
  return kExitDevice;
}

std::string AddressText(int address) {
  return "address " + std::to_string(address) + " (" + HexText(static_cast<uint32_t>(address), 2) + ")";
}

bool ReadIdentity(Session& session, io_handle_t handle, int address, FoundDevice& device) {
  device.line = session.Line().name.given;
  // A network line has no speed, so it reports 0.
  device.speed = session.Line().name.kind == LineName::Kind::Pipe ? 0 : session.Line().speed;
  device.address = address;
  // Cleared so that a stale error from an earlier exchange cannot be reported for this one.
  errClear();
  device.answer = kvGetType(handle, address, &device.identity);
  if (device.answer != IO_MODEL_NONE) return true;
  // A failure caused by a stop is not reported.
  if (session.StopRequested()) return false;
  // With no answer the record's model code stays 0; a refused answer may
  // leave a known one.
  const uint16_t model = device.identity.sensor.model;
  // A nonzero model that is neither a known transducer code nor in the module family (the same
  // high byte as the module code) is reported as unknown. Anything else gets the exchange's
  // failure text.
  if (model != 0 && model != IO_MODEL_4710 && model != IO_MODEL_0517 && (model >> 8) != (IO_MODEL_MODULE >> 8))
    session.Message(AddressText(address) + " answered with an unknown model code " +
                    HexText(model, 4));
  else
    session.Message(AddressText(address) + " " + ExchangeFailure());
  return false;
}

int ReadTransducer(Session& session, io_handle_t handle, int address, const std::string& refusal,
                   FoundDevice& device) {
  if (!ReadIdentity(session, handle, address, device))
    return session.StopRequested() ? kExitInterrupted : kExitDevice;
  if (device.answer == IO_MODEL_MODULE) {
    session.Message(AddressText(address) + " is an I/O module (" + HexText(device.identity.module.type, 4) +
                    "): " + refusal);
    return kExitDevice;
  }
  return 0;
}

std::string ExchangeFailure() {
  const int32_t code = errGetLastError();
  const std::string text = LibraryErrorText();
  switch (code) {
    // Code 0 means the exchange failed without the library recording an error.
    case 0:
      // The runner refuses a bad CRC or another device's answer without an error code.
      return "answered wrongly: the answer was refused (bad CRC or another device's answer)";
    case 1: return "did not answer: " + text;
    case 2: return "answered short: " + text;
    case 8: return "did not answer: the server asked it and it did not answer";
    case 9:
      return "could not be asked: the server closed the connection (it refuses computers not on its "
             "allow-list and clients beyond its limit) or cannot be reached";
    default: return "failed: " + text;
  }
}

int CommandUsageError(Session& session, const std::string& command, const std::string& why) {
  std::string synopsis;
  // An unknown command leaves the synopsis empty; if names repeat, the last matching row wins.
  for (const CommandRow& c : Commands())
    if (command == c.name) synopsis = c.synopsis;
  session.Message(command + ": " + why + "\nusage: morvell-cli [global options] " + synopsis);
  return kExitUsage;
}

}  // namespace morvell::cli
