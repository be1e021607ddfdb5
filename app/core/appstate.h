// Process-wide state of the program: the production flag and the start-up
// stage recorded in the crash log.
#pragma once

#include <QStringList>
#include <cstdint>

namespace morvell {

// Start-up stages written to the crash log.
inline constexpr int32_t kStageCreatingWindows = 150;
inline constexpr int32_t kStageRunning = 65535;

// Production and adjustment functions are available while this is on.
bool ProductionMode();
void SetProductionMode(bool on);

int32_t StartupStage();
void SetStartupStage(int32_t stage);

// The program's version, the one of every Morvell program and package ("1.1.0").
QString ProgramFileVersion();

// True when the first argument after the program name is the production
// switch, compared exactly (case and length).
bool IsProductionSwitch(const QStringList& arguments);

}  // namespace morvell
