#pragma once
// Fixed values of the device firmware that requests must carry. The defaults
// are the same placeholders the library uses; a seed may override each one,
// and both sides must then agree or the devices refuse the request.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace morvell::sim {

struct FirmwareConstants {
  uint8_t writeEnableCode = 0xA5;         // command 1, byte 0
  uint32_t factoryUnlockWord = 0x4D6F7276;  // command 9, bytes 0..3
  uint16_t telecontrolGuard = 0x5AA5;     // command 5, bytes 5..6
  uint16_t tableEndGuard = 0xFFEE;        // closes an analog calibration table
  uint16_t hiddenPrefix = 0xC3D2;         // commands 23 and 24, bytes 0..1
  uint16_t hiddenClearCode = 0x7E81;      // command 24 after the prefix, bytes 2..3
  // The interface converter's command 224, byte 0: the write-enable code
  // unless a seed sets its own.
  std::optional<uint8_t> converterUnlock;
  uint32_t protocolGuard = 0x1234;        // protocol selection (command 255, bytes 1..4)
  // The passwords a transducer leaves the factory with (`delivery = on`):
  // model 0517 and variants 0x05, 0x06, 0x18 take the first, the others the second.
  uint32_t deliveryPasswordA = 0x31415926;
  uint32_t deliveryPasswordB = 0x27182818;

  uint8_t converterUnlockCode() const { return converterUnlock.value_or(writeEnableCode); }

  // Sets one constant by its seed name; false for an unknown name or a value that does not fit.
  bool set(std::string_view name, uint32_t value);
  // The value of a constant by its seed name.
  std::optional<uint32_t> get(std::string_view name) const;
};

// The seed names of the constants.
inline constexpr std::string_view kFirmwareNames[] = {
    "write_enable", "factory_unlock", "tu_guard", "table_end_guard",
    "hidden_prefix", "hidden_clear", "converter_unlock", "protocol_guard",
    "delivery_password_a", "delivery_password_b",
};

// Each constant's id in the library's firmware table.
struct FirmwareId {
  uint32_t id;
  std::string_view name;
};
inline constexpr FirmwareId kFirmwareIds[] = {
    {0, "write_enable"},  {1, "factory_unlock"}, {2, "tu_guard"},        {3, "table_end_guard"},
    {4, "hidden_prefix"}, {5, "hidden_clear"},   {6, "converter_unlock"}, {7, "protocol_guard"},
    {12, "delivery_password_a"}, {13, "delivery_password_b"},
};

}  // namespace morvell::sim
