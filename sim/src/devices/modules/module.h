#pragma once
// What every I/O module of the RK37xx family shares: its identity (32 bytes
// to the identify command, the first 10 as every device gives them), the
// status byte, the address commands (read 2, set 3: the other way round from
// the transducer; the transducer's forms as well, told apart by the block:
// 2 with current and new address behind a write enable sets, 3 with an
// empty block reads), the production type write (4) and clock correction (5),
// and the status reset (89). Each module type derives from it in a file of
// its own and answers the rest of the codes its own way.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "line/device.h"

namespace morvell::sim::modules {

// Codes every module answers the same way.
namespace cmd {
inline constexpr uint8_t Status = 0, ReadAddress = 2, SetAddress = 3, WriteType = 4, ClockCorrection = 5,
                         Identify = 8, ResetStatus = 89;
}

inline constexpr size_t kIdentitySize = 32;
inline constexpr size_t kDataSize = 10;  // the data answers, status byte last
inline constexpr uint8_t kStatusPowerReset = 0x01;

class Module : public Device {
 public:
  explicit Module(uint16_t type, uint16_t defaultAddress = 1);

  uint16_t type() const { return type_; }
  uint8_t hardwareVersion() const { return hardware_; }
  uint8_t softwareVersion() const { return software_; }
  uint32_t serial() const { return serial_; }
  uint8_t status() const { return status_; }
  void setStatus(uint8_t s) { status_ = s; }
  // The two words of the last clock correction (command 5).
  std::pair<uint16_t, uint16_t> clockCorrection() const { return correction_; }

  // Seed keys of every module: type, hardware, software, serial, status; then the type's own.
  bool configure(std::string_view key, std::string_view value, std::string& error) final;

  // The 32 identity bytes.
  Bytes identity() const;

  std::vector<std::pair<std::string, std::string>> seedEntries() const override;
  std::vector<std::string> show() const override;

 protected:
  // The type's own command table (codes, answers, pre-commands, writes, secrets).
  virtual std::span<const CommandEntry> moduleCommands() const = 0;
  // Codes of the type the simulation leaves unanswered, listed for their secrets.
  virtual std::span<const CommandEntry> unansweredCommands() const { return {}; }
  // Pre-commands and writes beyond the row's that depend on the firmware
  // version or the module's state (types whose firmware changed them).
  virtual uint8_t extraNeeds(const Request&) const { return 0; }
  virtual bool extraWrite(const Request&) const { return false; }
  // The type's own codes; called only for codes of its table.
  virtual std::optional<Bytes> handleModule(const Request& r, const DeviceContext& ctx) = 0;
  // false with `error` left empty: not a key of this type.
  virtual bool configureModule(std::string_view, std::string_view, std::string&) { return false; }
  virtual std::string moduleDetails() const { return {}; }
  // Types that come in several codes (the sensor family) accept the key "type".
  virtual bool acceptsType(uint16_t code) const { return code == type_; }
  // A module that answers only its own address (the converter) says so.
  virtual bool hearsBroadcast() const { return true; }

  // A 10-byte data answer: `data` (up to 9 bytes), the status byte at 9.
  // Parameter byte 8 = 1 asks the module to reset its status after reading.
  Bytes dataAnswer(Bytes data, const Request& r);
  void resetStatusIfAsked(const Request& r);

  // Seed values.
  static bool number(std::string_view value, uint64_t max, uint64_t& out, std::string& error, std::string_view key);
  static bool signedNumber(std::string_view value, int64_t min, int64_t max, int64_t& out, std::string& error,
                           std::string_view key);
  // Hex bytes ("01 02 0A" or "01,02,0a"), exactly `size` of them.
  static bool hexBlock(std::string_view value, size_t size, Bytes& out, std::string& error, std::string_view key);

 private:
  const CommandEntry* command(const Request& r, const FirmwareConstants& fw) const final;
  std::vector<const CommandEntry*> ownRows() const final;
  const CommandEntry* unanswered(const Request& r, const FirmwareConstants& fw) const final;
  uint8_t needs(const CommandEntry& rule, const Request& r, const FirmwareConstants& fw) const final;
  bool isWrite(const CommandEntry& rule, const Request& r) const final;
  std::optional<Bytes> handle(const CommandEntry& rule, const Request& r, const DeviceContext& ctx) final;
  std::string details() const final;
  void writeType(const Request& r, const FirmwareConstants& fw);
  void changeAddress(uint16_t current, uint16_t next);

  uint16_t type_;
  uint8_t hardware_ = 1;
  uint8_t software_ = 1;
  uint32_t serial_ = 1;
  uint8_t status_ = kStatusPowerReset;
  std::pair<uint16_t, uint16_t> correction_{};
  uint32_t programCrc_ = 0;
  uint32_t metrologyCrc_ = 0;
};

}  // namespace morvell::sim::modules
