// The command table's look-ups for C callers.
#include "io4710/command_table.h"

// A family outside 0..0xFFFF or a code outside 0..0xFF returns nullptr without any lookup.
IO4710_API const TCommandInfo* cmdGetInfo(int32_t family, int32_t code) {
  if (family < 0 || family > 0xFFFF || code < 0 || code > 0xFF) return nullptr;
  return io4710::commands::find(static_cast<uint16_t>(family), static_cast<uint8_t>(code));
}

// A code outside 0..0xFF gives 0.
IO4710_API uint16_t cmdSecretParams(int32_t code) {
  if (code < 0 || code > 0xFF) return 0;
  return io4710::commands::secretParams(static_cast<uint8_t>(code));
}
