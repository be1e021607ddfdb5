#pragma once
// The service's configuration file: where it listens, whom it serves, and
// its lines, each under its pipe name.
//
//   listen = 0.0.0.0
//   port = 47100
//   allow = 127.0.0.1 ::1 10.1.0.0/16
//   max-clients = 8
//   idle-timeout = 300
//   write-enable-code = 0xA5        (optional)
//   factory-unlock-code = 0x12345678  (optional)
//   [line Morvell]
//   device = COM1
//   speed = 9600
//   [line Morvell2]
//   device = /dev/ttyUSB0
//   speed = 19200
//   rts = toggle
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace morvell::lined {

struct LineConfig {
  std::string name;    // its pipe name: "Morvell", "Morvell2" .. "Morvell99"
  std::string device;  // "COMn" or a device path, as written
  int com = 0;         // n of "COMn"; 0 for a device path
  uint32_t speed = 9600;
  int32_t rtsMode = 3;  // the library's RTS modes: 1 toggled, 2 on, 3 off
  int lineNumber = 0;   // of its section in the file

  // Same line, same device, same settings (where the section stands aside).
  bool sameAs(const LineConfig& other) const {
    return name == other.name && device == other.device && speed == other.speed && rtsMode == other.rtsMode;
  }
};

struct ServiceConfig {
  std::string listen = "127.0.0.1";
  uint16_t port = 47100;  // the line "Morvell"; "MorvellN" on port + N
  std::string allow = "127.0.0.1 ::1";
  int maxClients = 8;              // per line
  int64_t idleTimeoutMs = 300000;  // 0: never
  // The codes the served lines send before a write or a factory write, for
  // devices whose firmware has other codes than the library's; unset: the library's.
  std::optional<uint32_t> writeEnableCode, factoryUnlockCode;
  std::vector<LineConfig> lines;
};

struct ConfigOutcome {
  std::optional<ServiceConfig> config;  // only when there is no error
  std::vector<std::string> errors;      // "FILE:LINE: what is wrong", in file order
};

// Reads configuration text; `fileName` is what the errors name.
ConfigOutcome ParseConfig(const std::string& text, const std::string& fileName);
// Reads the file; one error naming it when it cannot be read.
ConfigOutcome ReadConfigFile(const std::string& path);

}  // namespace morvell::lined
