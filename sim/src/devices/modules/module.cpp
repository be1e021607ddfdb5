/*
 * Implements the shared part of every RK37xx module: matching a request to a command row,
 * answering the common codes, and reading and writing the common seed keys. Each type supplies its
 * own table and handler through the virtuals. Lookup tries kCommon before the type's table, so a
 * type row with a common code is never reached that way. Needs and write flags of common rows come
 * from the row alone, while type rows also take extraNeeds and extraWrite. configure tries the
 * shared keys, then the type's keys, then the base Device's.
 */
#include "devices/modules/module.h"

#include <cctype>
#include <cstdio>
#include <iterator>

#include "line/values.h"

namespace morvell::sim::modules {
namespace {

// Byte that the type write (in byte 0) and the clock correction (in byte 4) must carry before the
// factory unlock word is compared at all.
constexpr uint8_t kProductionMark = 0xA0;

// Command 4 with kind 1 or 2 in byte 0 changes a password (bytes 1-4 the
// old one, 5-8 the new), as on the transducer: kind 1 the password presented
// with command 6 kind 0, kind 2 the one presented with kind 1.
bool passwordForm(const Request& r, const FirmwareConstants&) { return r.u8(0) == 1 || r.u8(0) == 2; }

// True only when parameter bytes 0-8 are all zero: two u16 fields, a u32 and a u8 together cover
// those nine bytes.
bool emptyBlock(const Request& r, const FirmwareConstants&) {
  return r.u16(0) == 0 && r.u16(2) == 0 && r.u32(4) == 0 && r.u8(8) == 0;
}

// Any non-zero byte in 0-8 selects the transducer-style set form of code 2; an all-zero block
// falls to the plain address read.
bool addressBlock(const Request& r, const FirmwareConstants& fw) { return !emptyBlock(r, fw); }

// Codes every module type answers the same way.
const CommandEntry kCommon[] = {
    {cmd::Status, "status", nullptr, 2, 0, false, 0, {}},
    // The modules also take the transducer's address commands; the block
    // tells the forms apart. Code 2: empty reads (2 bytes), current and new
    // address behind a write enable set (the transducer's set).
    {cmd::ReadAddress, "set address (transducer form)", addressBlock, 0, need::WriteEnable, true, 0, {}},
    {cmd::ReadAddress, "read address", nullptr, 2, 0, false, 0, {}},
    // Code 3: empty reads the address and the program checksums (the
    // transducer's read, 10 bytes), current and new address set.
    {cmd::SetAddress, "read address and program checksums", emptyBlock, 10, 0, false, 0, {}},
    {cmd::SetAddress, "set address", nullptr, 0, 0, true, 0, {}},
    {cmd::WriteType, "set password", passwordForm, 0, need::WriteEnable, true, secretBytes(1, 8), {}},
    {cmd::WriteType, "type write", nullptr, 0, need::WriteEnable, true, secretBytes(5, 8), {}},
    {cmd::ClockCorrection, "clock correction", nullptr, 0, need::WriteEnable, true, secretBytes(5, 8), {}},
    {cmd::Identify, "identify", nullptr, static_cast<int>(kIdentitySize), 0, false, 0, {}},
    {cmd::ResetStatus, "reset status", nullptr, 0, 0, true, 0, {}},
};

// Compares addresses against the kCommon array, so only pointers into that table count, not a type
// row that carries the same code.
bool isCommon(const CommandEntry& rule) {
  return &rule >= std::begin(kCommon) && &rule < std::end(kCommon);
}

}  // namespace

// Identity fields start at 1 and the status at the power-reset flag until it is read and reset or
// seeded.
Module::Module(uint16_t type, uint16_t defaultAddress) : type_(type) { setAddress(defaultAddress); }

Bytes Module::identity() const {
  // Bytes 0-1 hold the type high byte first, 2 hardware, 3 software, then the serial's top, low
  // and middle bytes at 7, 8, 9. Example: serial 0x123456 gives 12 56 34. Every other byte stays
  // zero.
  Bytes b(kIdentitySize, 0);
  b[0] = static_cast<uint8_t>(type_ >> 8);
  b[1] = static_cast<uint8_t>(type_ & 0xFF);
  b[2] = hardware_;
  b[3] = software_;
  b[7] = static_cast<uint8_t>((serial_ >> 16) & 0xFF);
  b[8] = static_cast<uint8_t>(serial_ & 0xFF);
  b[9] = static_cast<uint8_t>((serial_ >> 8) & 0xFF);
  return b;
}

void Module::resetStatusIfAsked(const Request& r) {
  // Only the value 1 clears the status; any other value in byte 8 keeps it.
  if (r.u8(8) == 1) status_ = 0;
}

Bytes Module::dataAnswer(Bytes data, const Request& r) {
  // Data longer than 9 bytes is cut so that byte 9 always holds the status. The status is written
  // in before the reset, so the answer carries the value being cleared.
  data.resize(kDataSize, 0);
  data[kDataSize - 1] = status_;
  resetStatusIfAsked(r);
  return data;
}

const CommandEntry* Module::command(const Request& r, const FirmwareConstants& fw) const {
  // Common rows first: the type's table is consulted only for requests no common row matches.
  for (const auto& rule : kCommon)
    if (rule.matches(r, fw)) return &rule;
  for (const auto& rule : moduleCommands())
    if (rule.matches(r, fw)) return &rule;
  return nullptr;
}

std::vector<const CommandEntry*> Module::ownRows() const {
  std::vector<const CommandEntry*> rows;
  for (const auto& rule : kCommon) rows.push_back(&rule);
  for (const auto& rule : moduleCommands()) rows.push_back(&rule);
  // Unanswered rows are listed here too, although command never returns them; they are found only
  // through unanswered.
  for (const auto& rule : unansweredCommands()) rows.push_back(&rule);
  return rows;
}

const CommandEntry* Module::unanswered(const Request& r, const FirmwareConstants& fw) const {
  for (const auto& rule : unansweredCommands())
    if (rule.matches(r, fw)) return &rule;
  return nullptr;
}

uint8_t Module::needs(const CommandEntry& rule, const Request& r, const FirmwareConstants&) const {
  // Example: a type row with needs 0 whose extraNeeds returns need::WriteEnable yields
  // WriteEnable; a common row never consults extraNeeds.
  return static_cast<uint8_t>(rule.needs | (isCommon(rule) ? 0 : extraNeeds(r)));
}

bool Module::isWrite(const CommandEntry& rule, const Request& r) const {
  return rule.write || (!isCommon(rule) && extraWrite(r));
}

// Both set forms: the current address (or the broadcast one) and the new one.
void Module::changeAddress(uint16_t current, uint16_t next) {
  // A set aimed at another module's address is ignored, and the broadcast address is never taken
  // as the new address.
  if ((current == address() || current == kBroadcastAddress) && next != kBroadcastAddress) setAddress(next);
}

// Production type write: 0xA0, hardware version, serial number (24 bits),
// then the factory unlock word; anything else leaves the identity alone.
void Module::writeType(const Request& r, const FirmwareConstants& fw) {
  // Both checks must pass, or nothing changes; the command gets no answer either way. Bytes 2, 3,
  // 4 = 56 34 12 make serial 0x123456, byte 2 lowest. The software version is never written here.
  if (r.u8(0) != kProductionMark || r.u32(5) != fw.factoryUnlockWord) return;
  hardware_ = r.u8(1);
  serial_ = r.u8(2) | (r.u8(3) << 8) | (static_cast<uint32_t>(r.u8(4)) << 16);
}

std::optional<Bytes> Module::handle(const CommandEntry& rule, const Request& r, const DeviceContext& ctx) {
  // A module that does not hear broadcast drops every broadcast request, reads and address sets
  // included.
  if (r.isBroadcast() && !hearsBroadcast()) return std::nullopt;
  switch (r.command) {
    case cmd::Status:
      return Bytes{status_, 0};
    case cmd::ReadAddress: {
      // A non-null form here means the addressBlock row matched: the set form, which gives no
      // answer.
      if (rule.form) {
        changeAddress(r.u16(0), r.u16(2));
        return std::nullopt;
      }
      Bytes b;
      putU16(b, address());
      return b;
    }
    case cmd::SetAddress: {
      const uint16_t current = r.u16(0), next = r.u16(2);
      // For code 3 it is the emptyBlock row that has a form, so here a form means the read.
      if (rule.form) {
        Bytes b;
        putU16(b, address());
        putU32(b, programCrc_);
        putU32(b, metrologyCrc_);
        return b;
      }
      changeAddress(current, next);
      return std::nullopt;
    }
    case cmd::WriteType:
      if (rule.form == passwordForm) {
        // Byte 0 values 1 and 2 become password indices 0 and 1. The stored password must equal
        // the old one in bytes 1-4, or nothing changes.
        const int kind = r.u8(0) - 1;
        if (password(kind) == r.u32(1)) setPassword(kind, r.u32(5));
      } else {
        writeType(r, ctx.firmware);
      }
      return std::nullopt;
    case cmd::ClockCorrection:
      // Bytes 0-1 become the first correction word and 2-3 the second, kept only with the
      // production mark and the unlock word.
      if (r.u8(4) == kProductionMark && r.u32(5) == ctx.firmware.factoryUnlockWord) correction_ = {r.u16(0), r.u16(2)};
      return std::nullopt;
    case cmd::Identify:
      return identity();
    case cmd::ResetStatus:
      status_ = 0;
      return std::nullopt;
    default:
      // The cases above cover every code of kCommon, so the type rows are what reach handleModule
      // here.
      return isCommon(rule) ? std::nullopt : handleModule(r, ctx);
  }
}

std::vector<std::pair<std::string, std::string>> Module::seedEntries() const {
  auto out = Device::seedEntries();
  char type[8];
  // Gives "0x" and four uppercase hex digits, e.g. 0x3741; the 8-byte buffer holds exactly those
  // six characters and the NUL.
  std::snprintf(type, sizeof type, "0x%04X", type_);
  out.emplace_back("type", type);
  out.emplace_back("hardware", std::to_string(hardware_));
  out.emplace_back("software", std::to_string(software_));
  out.emplace_back("serial", std::to_string(serial_));
  out.emplace_back("status", std::to_string(status_));
  // Checksums are saved only when non-zero; zero, the default, is left out of the seed.
  if (programCrc_) out.emplace_back("program_crc", std::to_string(programCrc_));
  if (metrologyCrc_) out.emplace_back("metrology_crc", std::to_string(metrologyCrc_));
  return out;
}

std::vector<std::string> Module::show() const {
  char status[32];
  std::snprintf(status, sizeof status, "status: %02X", status_);
  char correction[64];
  std::snprintf(correction, sizeof correction, "clock correction: active %u passive %u", correction_.first,
                correction_.second);
  return {describe(), "identity: " + hexText(identity()), status, correction};
}

std::string Module::details() const {
  char buf[96];
  // The serial is printed in decimal, and the type's own text follows.
  std::snprintf(buf, sizeof buf, ", type %04X version %u.%u serial %u", type_, hardware_, software_, serial_);
  return buf + moduleDetails();
}

bool Module::number(std::string_view value, uint64_t max, uint64_t& out, std::string& error, std::string_view key) {
  // A value that fails to parse or exceeds max leaves out unchanged and puts the key and its limit
  // into error.
  auto v = parseUnsigned(value);
  if (!v || *v > max) {
    error = std::string(key) + " takes a number up to " + std::to_string(max);
    return false;
  }
  out = *v;
  return true;
}

bool Module::signedNumber(std::string_view value, int64_t min, int64_t max, int64_t& out, std::string& error,
                          std::string_view key) {
  auto v = parseSigned(value);
  if (!v || *v < min || *v > max) {
    error = std::string(key) + " takes a number from " + std::to_string(min) + " to " + std::to_string(max);
    return false;
  }
  out = *v;
  return true;
}

// Spaces and commas are skipped anywhere, so "01 0A" and "010a" are equal. Any other non-hex
// character, or a digit count other than twice size, fails. out is written only on success: size 2
// with "01,0A" gives {0x01, 0x0A}.
bool Module::hexBlock(std::string_view value, size_t size, Bytes& out, std::string& error, std::string_view key) {
  Bytes b;
  std::string digits;
  bool ok = true;
  for (char c : value) {
    if (std::isxdigit(static_cast<unsigned char>(c))) digits += c;
    else if (c != ' ' && c != ',') ok = false;
  }
  if (ok && digits.size() == size * 2) {
    for (size_t i = 0; i < digits.size(); i += 2)
      b.push_back(static_cast<uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
    out = b;
    return true;
  }
  error = std::string(key) + " takes " + std::to_string(size) + " hex bytes";
  return false;
}

bool Module::configure(std::string_view key, std::string_view value, std::string& error) {
  uint64_t v = 0;
  if (key == "type") {
    if (!number(value, 0xFFFF, v, error, key)) return false;
    // The comma expression sets the message and then returns false.
    if (!acceptsType(static_cast<uint16_t>(v))) return error = "this module kind cannot take that type", false;
    type_ = static_cast<uint16_t>(v);
    return true;
  }
  if (key == "hardware" || key == "software" || key == "status") {
    if (!number(value, 0xFF, v, error, key)) return false;
    (key == "hardware" ? hardware_ : key == "software" ? software_ : status_) = static_cast<uint8_t>(v);
    return true;
  }
  if (key == "serial") {
    if (!number(value, 0xFFFFFF, v, error, key)) return false;
    serial_ = static_cast<uint32_t>(v);
    return true;
  }
  if (key == "program_crc" || key == "metrology_crc") {
    if (!number(value, 0xFFFFFFFF, v, error, key)) return false;
    (key == "program_crc" ? programCrc_ : metrologyCrc_) = static_cast<uint32_t>(v);
    return true;
  }
  // Cleared so that configureModule can signal "not my key" (false, error empty) apart from "my
  // key, bad value" (false, error set). Only the first falls back to Device::configure.
  error.clear();
  if (configureModule(key, value, error)) return true;
  if (!error.empty()) return false;
  return Device::configure(key, value, error);
}

}  // namespace morvell::sim::modules
