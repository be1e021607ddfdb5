// Opening the line for a command, and the arguments every device command takes.
#pragma once

#include <string>
#include <vector>

#include "identityrow.h"
#include "session.h"

namespace morvell::cli {

// Opens the session's line; on failure says why on stderr and gives
// IO4710_NO_CHANNEL (the command then exits with kExitLine).
io_handle_t OpenSessionLine(Session& session);

// A device address: decimal or 0x hex, 0..0xFFFF.
bool ParseAddress(const std::string& text, int& out);

// "address 5 (0x05)" for messages.
std::string AddressText(int address);

// Reads the identity of `address` (kvGetType); on failure says why on
// stderr (no answer, with the library's text, or an unknown model code) and
// gives false.
bool ReadIdentity(Session& session, io_handle_t handle, int address, FoundDevice& device);

// Reads the identity of the transducer at `address`, as ReadIdentity; an I/O
// module is refused with "<address> is an I/O module (<type>): <refusal>".
// 0 for a transducer, otherwise the exit code to end the command with.
int ReadTransducer(Session& session, io_handle_t handle, int address, const std::string& refusal,
                   FoundDevice& device);

// What went wrong with the last exchange, from the library's last error
// (cleared before it): "did not answer: <text>", "answered short: <text>",
// "answered wrongly: ..." when the runner refused the answer without a code;
// through a server, a device that did not answer it and a server that closed
// the connection (refused this computer) each have their own text.
std::string ExchangeFailure();

// The device file of a serial line (empty for a network line).
std::string LineDevicePath(const LineSetup& line);

// After a failed exchange with `address` (`what`: "data read", ...): when the
// line's device file has gone (a USB adapter unplugged) says so and gives
// kExitLine; otherwise "<address>, <what>: <ExchangeFailure>" and kExitDevice;
// after Ctrl-C nothing, and the stop's status.
int ReportExchangeFailure(Session& session, int address, const std::string& what);

// A list of addresses ("1,2,5", "1-8"): ParseAddressList over 0..0xFFFF.
bool ParseAddresses(const std::string& text, std::vector<int>& out);

// A usage error of a command: the message and its synopsis on stderr.
int CommandUsageError(Session& session, const std::string& command, const std::string& why);

}  // namespace morvell::cli
