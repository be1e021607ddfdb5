// The program's device tables the command line shares with it: the
// catalogue's device names, the live cycle's default data mask, the display
// record's unpacking and the speeds of the device search. This is the one
// place that reaches into the program's tree; repoint it here when the tables
// move.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "io4710.h"
#include "live/displayrecord.h"

namespace morvell::cli {

// The display record of one read: the raw blocks in their fixed places.
using DisplayRecord = morvell::TDisplayRecord;

// The catalogue's name of a model or module type code ("Неизвестное
// устройство" for any other code), UTF-8.
std::string DeviceTypeName(int code);

// The mask the live cycle reads a transducer with; `forced` (the
// "ReadDataMask" setting) wins when it is not 0.
uint32_t DefaultDataMask(const TSensorType& identity, uint32_t forced);

// The mask bit that is never requested.
inline constexpr uint32_t kNeverRequestedBit = morvell::kMaskSetpoints;

// Unpacks a raw answer into the display record; false when it is short.
bool UnpackReading(const uint8_t* raw, size_t size, uint32_t mask, const TSensorType& identity,
                  DisplayRecord& record);

// The speeds the program's device search tries, in its order.
const std::vector<uint32_t>& SearchSpeeds();

// The speeds a line of these devices runs at (the program's port loop test
// offers the same list), in rising order.
const std::vector<uint32_t>& LineSpeeds();
// "300, 600, ..., 512000" for messages.
std::string LineSpeedsText();
// True when `speed` is one of LineSpeeds.
bool IsLineSpeed(int64_t speed);

// The program's own message for a port this user may not open, with the
// dialout group as its mend (UTF-8), for the device file `path`.
std::string PortNoPermissionText(const std::string& path);

}  // namespace morvell::cli
