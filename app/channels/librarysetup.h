// Hands the library its settings: port enable flags, request pause, trace,
// trace file, pre-command pause, the COM port map, the network ports and the
// firmware constants.
#pragma once

#include <QString>

#include <cstdint>

namespace morvell {

void ApplyLibrarySettings();

// Gives the library the COM port map of the settings (at start and at every change).
void ApplyPortMap();

// IO_CFG_TRACE's value for the trace switched on or off: on, with the
// time and direction of each line when the settings ask for them.
int32_t LibraryTraceValue(bool on);

// The trace file beside the program.
QString TraceFilePath();

}  // namespace morvell
