/*
 * Reads and sets a converter's RS-232 and RS-485 speed codes and its 9-byte production record.
 * Every command goes to the converter's fixed address on channel_. Each write sends an unlock
 * command first. Find sweeps the port through the search speeds until the converter answers. Set
 * writes the new speeds, moves the port to the new RS-232 speed, writes the record if one is
 * given, then reads everything back and reports the first field that differs. Every outcome
 * carries the port's speed at the end.
 */
#include "tools/converterdevice.h"

#include <algorithm>

#include "core/fixedpause.h"
#include "core/littleendian.h"
#include "core/messages.h"
#include "core/utf8text.h"
#include "io4710.h"
#include "production/libraryfirmware.h"
#include "tools/utilitytexts.h"

namespace morvell {
namespace {

struct TSpeedCode {
  uint8_t code;
  uint32_t baud;
};
// Speed codes map to baud rates both ways; the code and rate lookups return 0 for anything not in
// this table.
constexpr TSpeedCode kCodes[] = {{1, 19200}, {2, 9600}, {3, 4800},   {4, 2400},   {5, 1200},
                                 {6, 600},   {7, 300},  {17, 38400}, {18, 57600}, {19, 115200}};

constexpr int kSettleMs = 50;   // after a speed change of the search
constexpr int kSwitchMs = 100;  // around the port's switch to a new speed

}  // namespace

uint32_t ConverterBaud(uint8_t code) {
  for (const auto& c : kCodes)
    if (c.code == code) return c.baud;
  return 0;
}

uint8_t ConverterCode(uint32_t baud) {
  for (const auto& c : kCodes)
    if (c.baud == baud) return c.code;
  return 0;
}

std::array<uint8_t, 9> TConverterRecord::Pack() const {
  // The layout is the model as 16-bit little-endian, hardware, software, the serial as 16-bit
  // little-endian, then year, month and day, one byte each.
  std::array<uint8_t, 9> b{};
  StoreLe16(b.data(), model);
  b[2] = hardware;
  b[3] = software;
  StoreLe16(b.data() + 4, serial);
  b[6] = year;
  b[7] = month;
  b[8] = day;
  return b;
}

// Reads 9 bytes from b, mirroring Pack.
TConverterRecord TConverterRecord::Unpack(const uint8_t* b) {
  TConverterRecord r;
  r.model = LoadLe16(b);
  r.hardware = b[2];
  r.software = b[3];
  r.serial = LoadLe16(b + 4);
  r.year = b[6];
  r.month = b[7];
  r.day = b[8];
  return r;
}

TConverterRecord TConverterRecord::MadeOn(const QDate& date) const {
  TConverterRecord r = *this;
  // The year is stored as its offset from 2000 in a single byte.
  r.year = static_cast<uint8_t>(date.year() - 2000);
  r.month = static_cast<uint8_t>(date.month());
  r.day = static_cast<uint8_t>(date.day());
  return r;
}

bool TConverterDevice::ReadSpeeds(uint8_t& rs232, uint8_t& rs485) const {
  uint8_t parameters[9] = {};
  uint8_t answer[2] = {};
  // The answer is the RS-232 code, then the RS-485 code.
  if (ipcCmdRun(channel_, IO_CONVERTER_ADDRESS, IO_CONVCMD_SPEEDS, parameters, answer, 2, 0, 0) != 1) return false;
  rs232 = answer[0];
  rs485 = answer[1];
  return true;
}

bool TConverterDevice::ReadIdentity(TConverterRecord& identity) const {
  uint8_t parameters[9] = {};
  uint8_t answer[9] = {};
  if (ipcCmdRun(channel_, IO_CONVERTER_ADDRESS, IO_CONVCMD_IDENTITY, parameters, answer, 9, 0, 0) != 1) return false;
  identity = TConverterRecord::Unpack(answer);
  return true;
}

std::optional<TConverterState> TConverterDevice::Read() const {
  TConverterState state;
  if (!ReadSpeeds(state.rs232, state.rs485) || !ReadIdentity(state.identity)) return std::nullopt;
  return state;
}

bool TConverterDevice::Write(uint8_t command, const uint8_t* bytes, size_t count) const {
  uint8_t unlock[9] = {};
  // The unlock parameter is the first byte of the value the library gives for the converter
  // unlock.
  unlock[0] = static_cast<uint8_t>(LibraryFirmware(IO_FW_CONVERTER_UNLOCK));
  uint8_t parameters[9] = {};
  // At most 9 bytes are copied; the remaining parameter bytes stay zero.
  std::copy_n(bytes, std::min<size_t>(count, 9), parameters);
  // The command is sent only if the unlock was accepted.
  return ipcCmdRun(channel_, IO_CONVERTER_ADDRESS, IO_CONVCMD_UNLOCK, unlock, nullptr, 0, 0, 0) == 1 &&
         ipcCmdRun(channel_, IO_CONVERTER_ADDRESS, command, parameters, nullptr, 0, 0, 0) == 1;
}

void TConverterDevice::Activity(const char* text) const {
  if (activity_) activity_(Utf8(text));
}

TConverterOutcome TConverterDevice::Failed(const QString& message) const {
  TConverterOutcome outcome;
  outcome.message = message;
  outcome.portSpeed = comGetSpeed(channel_);
  return outcome;
}

TConverterOutcome TConverterDevice::Get() const {
  TConverterOutcome outcome;
  outcome.state = Read();
  outcome.ok = outcome.state.has_value();
  if (!outcome.ok) outcome.message = TextDeviceNotFound();
  outcome.portSpeed = comGetSpeed(channel_);
  return outcome;
}

TConverterOutcome TConverterDevice::Find() const {
  Activity(utilitytexts::kSearching);
  const uint32_t start = comGetSpeed(channel_);
  uint8_t rs232 = 0, rs485 = 0;
  // On a network channel the converter is only asked at the current speed.
  if (comGetCanalMode(channel_) == IO_CANAL_NETWORK) {
    // The far end's port is not ours to sweep.
    if (ReadSpeeds(rs232, rs485)) return Get();
    return Failed(TextDeviceNotFound());
  }
  for (uint32_t speed : kConverterSearchSpeeds) {
    if (comSetSpeed(channel_, speed) != 1) continue;
    // The I/O statistics are cleared at each new speed before the settle pause.
    comSetZeroStatIO(channel_);
    FixedPause(kSettleMs);
    // The first speed that answers is kept on the port, and Get reads the full state at it.
    if (ReadSpeeds(rs232, rs485)) return Get();
  }
  // When no speed answers, the port returns to the speed it started at.
  comSetSpeed(channel_, start);
  return Failed(TextDeviceNotFound());
}

TConverterOutcome TConverterDevice::Set(uint8_t rs232, uint8_t rs485,
                                        const std::optional<TConverterRecord>& production) const {
  uint8_t was232 = 0, was485 = 0;
  // The converter must answer at the current speed before anything is written.
  if (!ReadSpeeds(was232, was485)) return Failed(TextDeviceNotFound());
  Activity(utilitytexts::kWriting);
  const uint8_t speeds[2] = {rs232, rs485};
  Write(IO_CONVCMD_SET_SPEEDS, speeds, 2);
  FixedPause(kSwitchMs);
  const uint32_t before = comGetSpeed(channel_);
  const uint32_t wanted = ConverterBaud(rs232);
  // The port follows the new RS-232 speed only when that code is known and differs from the port's
  // speed.
  if (wanted != 0 && wanted != before) comSetSpeed(channel_, wanted);
  FixedPause(kSwitchMs);
  if (!ReadSpeeds(was232, was485)) {
    const uint32_t tried = comGetSpeed(channel_);
    // When there is no answer at the new speed, the port goes back and the message names the speed
    // tried.
    comSetSpeed(channel_, before);
    return Failed(QString::asprintf(utilitytexts::kNoAnswerAtSpeed, static_cast<int>(tried)));
  }
  if (production) {
    const auto bytes = production->Pack();
    Write(IO_CONVCMD_SET_IDENTITY, bytes.data(), bytes.size());
  }
  Activity(utilitytexts::kChecking);
  TConverterOutcome outcome = Get();
  if (!outcome.ok) return outcome;
  const TConverterState& read = *outcome.state;
  const char* difference = nullptr;
  // Only the first difference is reported, checked in this order: RS-232, RS-485, serial,
  // hardware, software, date; the model is not compared.
  if (read.rs232 != rs232) {
    difference = utilitytexts::kRs232Differs;
  } else if (read.rs485 != rs485) {
    difference = utilitytexts::kRs485Differs;
  } else if (production) {
    const TConverterRecord& id = read.identity;
    if (id.serial != production->serial)
      difference = utilitytexts::kSerialDiffers;
    else if (id.hardware != production->hardware)
      difference = utilitytexts::kHardwareDiffers;
    else if (id.software != production->software)
      difference = utilitytexts::kSoftwareDiffers;
    else if (id.year != production->year || id.month != production->month || id.day != production->day)
      difference = utilitytexts::kDateDiffers;
  }
  if (difference) {
    outcome.ok = false;
    outcome.message = Utf8(difference);
  } else if (production) {
    // The configured message appears only when a record was written and everything matched.
    outcome.message = Utf8(utilitytexts::kConfigured);
  }
  return outcome;
}

}  // namespace morvell
