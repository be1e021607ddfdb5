/*
 * Builds the telecontrol command's bytes and sends them. Byte 0 holds output i's on-flag as bit i,
 * and bytes 1..4 hold the hold times through ByteField. The eight-byte form copies those five
 * bytes over zeros. SendTelecontrol picks the block and library call by form and turns any library
 * result other than 1 into the transfer failure.
 */
#include "config/telecontrolengine.h"

#include "config/fieldranges.h"
#include "core/messages.h"

namespace morvell {

std::array<uint8_t, 5> TelecontrolBlock5(const TTelecontrolStates& states) {
  std::array<uint8_t, 5> block{};
  for (int i = 0; i < kSentOutputs; ++i) {
    // With outputs 1 and 3 on, byte 0 is 0x05.
    if (states.on[i]) block[0] = static_cast<uint8_t>(block[0] | (1u << i));
    block[1 + i] = static_cast<uint8_t>(ByteField(states.hold[i]));
  }
  return block;
}

std::array<uint8_t, 8> TelecontrolBlock8(const TTelecontrolStates& states) {
  const auto five = TelecontrolBlock5(states);
  std::array<uint8_t, 8> block{};
  for (int i = 0; i < 5; ++i) block[i] = five[i];
  return block;  // bytes 5..6: the library's guard word; byte 7: 0
}

bool UsesEightByteTelecontrol(const TSensorType& identity) {
  return Is4710Model18(&identity, 0) == 1 || Is4710Model05(&identity, 0) == 1;
}

TEngineOutcome SendTelecontrol(io_handle_t channel, int address, const TTelecontrolStates& states, bool eightByteForm) {
  bool sent = false;
  if (eightByteForm) {
    const auto block = TelecontrolBlock8(states);
    sent = ipcSetTU18(channel, address, block.data()) == 1;
  } else {
    const auto block = TelecontrolBlock5(states);
    sent = ipcSetTU(channel, address, block.data()) == 1;
  }
  return sent ? TEngineOutcome{} : TEngineOutcome::Failure(TextTransferFailed());
}

}  // namespace morvell
