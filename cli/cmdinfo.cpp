// info: the identity of one device.
#include "commands.h"
#include "exitcodes.h"
#include "identityrow.h"
#include "opening.h"
#include "row.h"

namespace morvell::cli {

int RunInfo(Session& session, const Arguments& args) {
  int address = 0;
  // Words()[0] is indexed unchecked, so the address word must be present.
  if (!ParseAddress(args.Words()[0], address)) return CommandUsageError(session, "info", "not an address");
  const io_handle_t handle = OpenSessionLine(session);
  if (handle == IO4710_NO_CHANNEL) return kExitLine;
  Channel channel(handle);
  FoundDevice device;
  if (!ReadIdentity(session, handle, address, device))
    return session.StopRequested() ? kExitInterrupted : kExitDevice;
  // Set before the write, so that the single identity row is laid out as TextLayout::NameValue.
  session.SetTextLayout(TextLayout::NameValue);
  return session.Write(InfoRow(device)) ? kExitDone : kExitDevice;
}

}  // namespace morvell::cli
