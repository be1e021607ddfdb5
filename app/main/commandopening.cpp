/*
 * Decides, for each command, what the main window does before that command's window opens. It does
 * this through a fixed table that is scanned in order. Commands without a row share one constant
 * row: no step, reading kept, no repaint. CommandOpening returns references into static storage,
 * so callers may keep them.
 */
#include "main/commandopening.h"

#include <iterator>

namespace morvell {
namespace {

using B = TBeforeOpen;
using R = TReadingAround;
using C = TCapability;

// Each row holds the command, the step before opening, the capability for AskDevice rows only,
// what happens to reading, and the repaint flag. If a command appeared twice, the first row would
// win.
constexpr TCommandOpening kOpenings[] = {
    {TCommand::RK3741, B::AskAddress, {}, R::Keeps, false},
    {TCommand::RK3742, B::AskAddress, {}, R::Keeps, false},
    {TCommand::RK3743, B::AskAddress, {}, R::Keeps, false},
    {TCommand::RK3747, B::AskAddress, {}, R::Keeps, false},
    {TCommand::RK3750, B::AskAddress, {}, R::Keeps, false},
    {TCommand::RK3751, B::AskAddress, {}, R::Keeps, false},
    {TCommand::RK3760, B::AskAddress, {}, R::Keeps, false},
    {TCommand::RK3758, B::AskAddress, {}, R::Keeps, false},
    {TCommand::DeviceType, B::AskAddress, {}, R::Keeps, false},
    {TCommand::AverageValues, B::AskAddress, {}, R::Keeps, false},
    {TCommand::HexChecksum, B::AskAddress, {}, R::Keeps, false},
    {TCommand::AveragedData, B::AskAddress, {}, R::Keeps, false},
    {TCommand::CalibrateRTC, B::AskAddress, {}, R::Keeps, false},
    {TCommand::Coefficients, B::AskAddress, {}, R::Keeps, false},
    {TCommand::Journals, B::AskDevice, C::Journals, R::PausedAfterAsking, false},
    {TCommand::ClockCorrection, B::AskDevice, C::ClockCorrection, R::PausedWhileAsking, false},
    {TCommand::Tariffs, B::AskDevice, C::Tariffs, R::Keeps, true},
    {TCommand::SensorConfig, B::AskDevice, C::SensorConfig, R::Keeps, false},
    {TCommand::SecondSync, B::AskDevice, C::SecondSync, R::Keeps, false},
    {TCommand::ProfilesConfig, B::AskDevice, C::ProfilesConfig, R::Keeps, false},
    {TCommand::FindDevices, B::ForgetReading, {}, R::Keeps, true},
    {TCommand::ChannelTest, B::ForgetReading, {}, R::Keeps, false},
    {TCommand::SpeedTest, B::ForgetReading, {}, R::Keeps, false},
    {TCommand::Ping, B::ForgetReading, {}, R::Keeps, false},
    {TCommand::Build4710, B::Nothing, {}, R::Paused, false},
    {TCommand::BuildRK, B::Nothing, {}, R::Paused, false},
    {TCommand::SecondSyncBroadcast, B::Broadcast, {}, R::Keeps, false},
    {TCommand::ButtonMonitor, B::NeedsChannel, {}, R::Keeps, false},
};

// Returned for every command missing from kOpenings. Its command field is never compared against
// anything.
constexpr TCommandOpening kAtOnce{TCommand::Count, B::Nothing, {}, R::Keeps, false};

}  // namespace

// A linear scan. For example, Tariffs gives its AskDevice row with capability Tariffs and repaint
// set, while SetSensor has no row and gets kAtOnce.
const TCommandOpening& CommandOpening(TCommand command) {
  for (const auto& row : kOpenings)
    if (row.command == command) return row;
  return kAtOnce;
}

}  // namespace morvell
