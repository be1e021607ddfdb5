// Why a serial port of this computer cannot be opened: the library reports
// the same error for a busy port and for one the user may not open, so the
// device file itself is asked.
#pragma once

#include <QString>

#include <cstdint>

namespace morvell {

// The device file of COM `port` under the port map text ("1=/dev/ttyUSB0;..."),
// as the library resolves it: the mapped path, else /dev/ttyS<port-1>.
QString ComPortDevicePath(int port, const QString& portMap);

// True when the file exists and this user may not read and write it.
bool PortAccessDenied(const QString& devicePath);

// The device file of an open serial channel that has gone since (a USB
// adapter unplugged: its device file goes with it), under the program's
// port map; empty while it is there, and for a channel of no serial port.
QString VanishedPortPath(int32_t channel);

}  // namespace morvell
