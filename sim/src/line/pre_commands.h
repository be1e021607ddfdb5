#pragma once
// The pre-commands a device remembers until its next ordinary request: write
// enable (command 1 with the write-enable code), factory unlock (command 9 with
// the unlock word) and presented passwords (command 6, kinds 0 and 1). A write
// that needs one of them and finds it missing is ignored.
#include <array>
#include <cstdint>
#include <optional>

#include "line/firmware.h"
#include "line/request.h"

namespace morvell::sim {

inline constexpr uint8_t kCmdWriteEnable = 1;
inline constexpr uint8_t kCmdPresentPassword = 6;
inline constexpr uint8_t kCmdFactoryUnlock = 9;

// What a command needs, as the flags a client sets to send the pre-commands.
namespace need {
inline constexpr uint8_t WriteEnable = 0x01;
inline constexpr uint8_t FactoryUnlock = 0x02;
inline constexpr uint8_t Password0 = 0x04;
inline constexpr uint8_t Password1 = 0x10;
}  // namespace need

class PreCommandState {
 public:
  // Takes a pre-command; true when the request was one (it is then fully handled).
  bool absorb(const Request& r, const FirmwareConstants& fw);

  // True when everything `needs` asks for was given (passwords compared with
  // the device's own).
  bool satisfies(uint8_t needs, const std::array<uint32_t, 2>& passwords) const;

  // Forgets everything; done after each ordinary request.
  void reset() { *this = PreCommandState{}; }

  bool writeEnabled() const { return writeEnabled_; }
  std::optional<uint32_t> presented(int kind) const { return presented_.at(static_cast<size_t>(kind)); }

 private:
  bool writeEnabled_ = false;
  bool factoryUnlocked_ = false;
  std::array<std::optional<uint32_t>, 2> presented_{};
};

}  // namespace morvell::sim
