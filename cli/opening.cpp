#include "opening.h"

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
  if (!ParseNumber(text, 0, 0xFFFF, v)) return false;
  out = static_cast<int>(v);
  return true;
}

std::string AddressText(int address) {
  return "address " + std::to_string(address) + " (" + HexText(static_cast<uint32_t>(address), 2) + ")";
}

bool ReadIdentity(Session& session, io_handle_t handle, int address, FoundDevice& device) {
  device.line = session.Line().name.given;
  device.speed = session.Line().name.kind == LineName::Kind::Pipe ? 0 : session.Line().speed;
  device.address = address;
  errClear();
  device.answer = kvGetType(handle, address, &device.identity);
  if (device.answer != IO_MODEL_NONE) return true;
  if (session.StopRequested()) return false;
  // With no answer the record's model code stays 0.
  if (device.identity.sensor.model != 0) {
    session.Message(AddressText(address) + " answered with an unknown model code " +
                    HexText(device.identity.sensor.model, 4));
  } else {
    const std::string library = LibraryErrorText();
    session.Message(AddressText(address) + " did not answer" + (library.empty() ? "" : ": " + library));
  }
  return false;
}

int CommandUsageError(Session& session, const std::string& command, const std::string& why) {
  std::string synopsis;
  for (const CommandRow& c : Commands())
    if (command == c.name) synopsis = c.synopsis;
  session.Message(command + ": " + why + "\nusage: morvell-cli [global options] " + synopsis);
  return kExitUsage;
}

}  // namespace morvell::cli
