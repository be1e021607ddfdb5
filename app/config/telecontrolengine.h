// The telecontrol command (command 5): the outputs to switch on and their hold
// times in seconds. The four-output form is five bytes; the eight-byte form of
// variants 0x18 and 0x05 carries the same outputs 1..4 with byte 7 zero (the
// library puts the guard word into bytes 5..6 of both). There is no read-back:
// the outputs' states come with the live data.
#pragma once

#include "core/enginecontext.h"
#include "io4710.h"

#include <array>
#include <cstdint>

namespace morvell {

inline constexpr int kSentOutputs = 4;  // outputs the command carries

struct TTelecontrolStates {
  std::array<bool, kSentOutputs> on{};        // ticked: switched on
  std::array<double, kSentOutputs> hold{};    // seconds as typed; 0..255 taken, truncated
};

std::array<uint8_t, 5> TelecontrolBlock5(const TTelecontrolStates& states);
std::array<uint8_t, 8> TelecontrolBlock8(const TTelecontrolStates& states);

// True when the eight-byte form is the device's.
bool UsesEightByteTelecontrol(const TSensorType& identity);

// Sends the command in the given form; succeeds when the library reports
// success, else the transfer failure.
TEngineOutcome SendTelecontrol(io_handle_t channel, int address, const TTelecontrolStates& states, bool eightByteForm);

}  // namespace morvell
