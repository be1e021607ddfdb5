/*
 * Formats a parameter block as space-separated two-digit hex for listings and logs. Each byte
 * whose bit is set in the secret mask prints as "**" instead.
 */
#include "line/command_rows.h"

#include <cstdio>

namespace morvell::sim {

std::string maskedParams(const uint8_t* params, uint16_t secret) {
  std::string text;
  char buf[4];
  for (size_t i = 0; i < kParamCount; ++i) {
    if (i) text += ' ';
    if (secret & (1u << i)) {
      text += "**";
    } else {
      std::snprintf(buf, sizeof buf, "%02X", params[i]);
      text += buf;
    }
  }
  return text;
}

}  // namespace morvell::sim
