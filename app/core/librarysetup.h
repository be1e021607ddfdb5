// Hands the library its settings: port enable flags, request pause, trace,
// trace file, pre-command pause, the COM port map, the network ports and the
// firmware constants.
#pragma once

#include <QString>

namespace morvell {

void ApplyLibrarySettings();

// Gives the library the COM port map of the settings (at start and at every change).
void ApplyPortMap();

// The trace file beside the program.
QString TraceFilePath();

}  // namespace morvell
