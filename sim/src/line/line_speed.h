#pragma once
// The baud rate set on a terminal, including rates without a B constant
// (set through termios2 with BOTHER). On Linux the master side of a
// pseudo-terminal reports the termios its client set on the slave side.
#include <cstdint>

namespace morvell::sim {

// 0 when the rate cannot be read.
uint32_t terminalSpeed(int fd);

// Sets any rate on a terminal (used by clients in tests); false on failure.
bool setTerminalSpeed(int fd, uint32_t baud);

}  // namespace morvell::sim
