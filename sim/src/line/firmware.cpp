/*
 * Maps each firmware constant's seed name to its field, for setting and for reading. set refuses a
 * value wider than the field and leaves the field unchanged. It also returns false for an unknown
 * name, so the result alone does not tell the two failures apart.
 */
#include "line/firmware.h"

namespace morvell::sim {
namespace {

template <typename T>
bool assign(T& field, uint32_t value) {
  // The largest value of T is its all-ones pattern. For uint8_t, ~T{} is promoted to int -1 and
  // cast back to 255, so 0x100 is refused. For uint32_t every value fits.
  if (value > static_cast<uint32_t>(static_cast<T>(~T{}))) return false;
  field = static_cast<T>(value);
  return true;
}

}  // namespace

bool FirmwareConstants::set(std::string_view name, uint32_t value) {
  if (name == "write_enable") return assign(writeEnableCode, value);
  if (name == "factory_unlock") return assign(factoryUnlockWord, value);
  if (name == "tu_guard") return assign(telecontrolGuard, value);
  if (name == "table_end_guard") return assign(tableEndGuard, value);
  if (name == "hidden_prefix") return assign(hiddenPrefix, value);
  if (name == "hidden_clear") return assign(hiddenClearCode, value);
  // The value is checked through a byte first, then stored in the optional. Once set, the
  // converter code no longer follows write_enable.
  if (name == "converter_unlock") {
    uint8_t code = 0;
    if (!assign(code, value)) return false;
    converterUnlock = code;
    return true;
  }
  if (name == "protocol_guard") return assign(protocolGuard, value);
  if (name == "delivery_password_a") return assign(deliveryPasswordA, value);
  if (name == "delivery_password_b") return assign(deliveryPasswordB, value);
  return false;
}

std::optional<uint32_t> FirmwareConstants::get(std::string_view name) const {
  if (name == "write_enable") return writeEnableCode;
  if (name == "factory_unlock") return factoryUnlockWord;
  if (name == "tu_guard") return telecontrolGuard;
  if (name == "table_end_guard") return tableEndGuard;
  if (name == "hidden_prefix") return hiddenPrefix;
  if (name == "hidden_clear") return hiddenClearCode;
  // Reports the fallback when no code was set, so the value read matches what devices check.
  if (name == "converter_unlock") return converterUnlockCode();
  if (name == "protocol_guard") return protocolGuard;
  if (name == "delivery_password_a") return deliveryPasswordA;
  if (name == "delivery_password_b") return deliveryPasswordB;
  return std::nullopt;
}

}  // namespace morvell::sim
