// The line named by --line: a device path, "COMn" through a port map, or a
// network server's pipe name; the library set up for it, and the channel.
#pragma once

#include <cstdint>
#include <string>

#include "io4710.h"
#include "programsettings.h"

namespace morvell::cli {

struct LineName {
  enum class Kind { Com, Path, Pipe };
  Kind kind = Kind::Com;
  std::string given;  // as on the command line
  int com = 1;        // Com: its number
};

// Classifies `text`; false with `why` for a name that cannot be used.
bool ParseLineName(const std::string& text, LineName& out, std::string& why);

struct LineSetup {
  LineName name;
  uint32_t speed = 9600;
  int32_t timeoutMs = 0;     // 0: the library's read timeout
  std::string portMap;       // the --port-map file's text, or the "ComPortMap" setting
  std::string trace;         // the library's trace file, or empty
  ProgramSettings settings;
};

// Hands the library its settings for the line: every COM number enabled,
// the port map (a device path becomes COM1), the read timeout, the trace
// file, the network ports.
void ConfigureLibrary(const LineSetup& setup);

// Opens the channel; on failure IO4710_NO_CHANNEL and `why` says why
// ("not found", "busy", "access denied", "unknown host", ...).
io_handle_t OpenLine(const LineSetup& setup, std::string& why);

// The device path COM `n` stands for in `portMap` (the library's rule:
// unmapped numbers are /dev/ttyS{n-1}).
std::string ComPath(const std::string& portMap, int n);

}  // namespace morvell::cli
