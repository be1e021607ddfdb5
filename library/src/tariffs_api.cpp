// Tariff programming.
#include <cstring>

#include "archive_info.h"
#include "command_codes.h"
#include "decode_le.h"
#include "io4710/archives.h"
#include "io4710/operations.h"
#include "io4710/tariffs.h"
#include "operation_request.h"
#include "sequence_hold.h"
#include "tariff_check.h"

using namespace io4710;

namespace {

// The tariff count lives in byte 5 of the configuration block, which is written with selector 8.
constexpr int32_t kTariffSelector = 8;
constexpr int kTariffCountByte = 5;
constexpr int32_t kAccumulationKinds[] = {9, 10, 11, 12};

int32_t setTariffCount(io_handle_t h, int32_t address, int count) {
  // Only the tariff count byte is set, and the rest of the block is sent as zeros.
  uint8_t block[IO_CONFIG_SIZE] = {};
  block[kTariffCountByte] = static_cast<uint8_t>(count);
  return ipcSetConfig(h, address, kTariffSelector, block);
}

// Clears kinds 9..12 in turn, pausing before each, and stops at the first failure.
int32_t clearAccumulation(io_handle_t h, int32_t address, uint32_t value, int32_t pauseMs) {
  for (int32_t kind : kAccumulationKinds) {
    op::pause(pauseMs);
    if (!ipcMClear(h, address, kind, value)) return 0;
  }
  return 1;
}

// Every entry's records must have the device's record size, or the device
// would get them cut or run together.
bool recordSizesMatch(io_handle_t h, int32_t address, const TTariffProgram& p) {
  for (const TTariffEntry& e : p.entries) {
    if (e.toWrite == 0) continue;
    uint8_t raw[IO_ARCHIVE_INFO_SIZE];
    if (!ipcMGetInfo(h, address, static_cast<int32_t>(e.kind), raw)) return false;
    // Byte 4 of the archive info is the record size the device uses for that kind.
    if (raw[4] != e.recordSize) return false;
  }
  return true;
}

}  // namespace

IO4710_API int32_t ipcCheckTariff(const TTariffProgram* program) {
  return program && tariff::consistent(*program) ? 1 : 0;
}

IO4710_API int32_t ipcReadTariff(io_handle_t h, int32_t address, TTariffProgram* program, int32_t* failedKind) {
  if (failedKind) *failedKind = 0;
  if (!program) return 0;
  // Entries after a failed read stay zeroed.
  std::memset(program, 0, sizeof *program);
  if (!ipcGetPowerPeriod(h, address, &program->powerPeriod)) return 0;
  // Reads the four kinds in kKinds order, pausing 300 ms before each.
  for (int i = 0; i < IO_TARIFF_KINDS; ++i) {
    const auto kind = static_cast<int32_t>(tariff::kKinds[i]);
    op::pause(300);
    TTariffEntry& e = program->entries[i];
    TMagazineInfoEx info{};
    uint8_t* records = nullptr;  // the entry is packed: its pointer field is set from an aligned copy
    const int32_t read = ipcMRead(h, address, kind, &records, &info);
    e.records = records;
    if (!read) {
      if (failedKind) *failedKind = kind;
      return 0;
    }
    const archive::Info parsed = archive::parseInfo(info.raw);
    e.infoWord = le::u16(info.raw + 2);
    e.count = static_cast<uint16_t>(parsed.validCount());
    e.recordSize = parsed.recordSize;
    // toWrite is set to the valid count, so writing a program back rewrites every record that was
    // read.
    e.toWrite = e.count;
    e.kind = static_cast<uint32_t>(kind);
  }
  return 1;
}

IO4710_API int32_t ipcWriteTariff(io_handle_t h, int32_t address, const TTariffProgram* program, uint32_t value) {
  // The consistency check sends nothing to the device, so a bad program fails before the lock is
  // taken.
  if (!program || !tariff::consistent(*program)) return 0;
  // The hold keeps every step from the size check to the last clear free of other threads'
  // commands.
  SequenceHold hold(h);
  if (!hold.held()) return 0;
  if (!recordSizesMatch(h, address, *program)) return 0;
  // The tariff count sent is the highest tariff among the zones.
  if (!setTariffCount(h, address, tariff::highestTariff(*program))) return 0;
  op::pause(50);
  if (!ipcSetPowerPeriod(h, address, program->powerPeriod)) return 0;
  op::pause(50);
  for (const TTariffEntry& e : program->entries) {
    op::pause(50);
    // Each archive is cleared before its records are written.
    if (!ipcMClear(h, address, static_cast<int32_t>(e.kind), value)) return 0;
    op::pause(50);
    if (!ipcMWrite(h, address, static_cast<int32_t>(e.kind), e.records, e.toWrite)) return 0;
  }
  return clearAccumulation(h, address, value, 50);
}

IO4710_API int32_t ipcSetOneTariff(io_handle_t h, int32_t address, int32_t* failedKind, uint32_t value) {
  if (failedKind) *failedKind = 0;
  struct OneRecord {
    int32_t kind;
    uint8_t record[8];  // room for the largest record the device may announce
  };
  // A one-tariff year with kinds 7, 6, 3 and 2: one zone ending 23:59 on tariff 1, one scheme of
  // zone 0, one season ending 31.12 on scheme 0, and one zero exceptional day. These records would
  // pass consistent().
  static constexpr OneRecord kYear[] = {
      {7, {23, 59, 1, 0, 0, 0}}, {6, {0, 0, 0}}, {3, {31, 12, 0}}, {2, {0, 0, 0, 0}}};
  SequenceHold hold(h);
  if (!hold.held()) return 0;
  if (!setTariffCount(h, address, 1)) return 0;
  op::pause(100);
  // All four archives are cleared before any is written, and failedKind names the kind that
  // failed.
  for (const OneRecord& r : kYear) {
    op::pause(80);
    if (!ipcMClear(h, address, r.kind, value)) {
      if (failedKind) *failedKind = r.kind;
      return 0;
    }
  }
  for (const OneRecord& r : kYear) {
    op::pause(80);
    if (!ipcMWrite(h, address, r.kind, r.record, 1)) {
      if (failedKind) *failedKind = r.kind;
      return 0;
    }
  }
  if (!clearAccumulation(h, address, value, 80)) return 0;
  op::pause(100);
  // Success also needs the tariff count read back to be 1.
  return ipcGetTaxCount(h, address) == 1 ? 1 : 0;
}

IO4710_API int32_t ipcGetTaxCount(io_handle_t h, int32_t address) {
  uint8_t block[IO_CONFIG_SIZE];
  // Returns -1 when the block can't be read, else the tariff count byte.
  return ipcGetConfig(h, address, block) ? block[kTariffCountByte] : -1;
}

IO4710_API int32_t ipcSetTaxZone(io_handle_t h, int32_t address, const int16_t* zones12) {
  if (!zones12) return 0;
  SequenceHold hold(h);
  if (!hold.held()) return 0;
  // Sends one command per month: the month number, then its value as 16 bits little-endian. A
  // failure stops the loop, and earlier months stay sent.
  for (int month = 1; month <= 12; ++month) {
    op::Params p;
    p.b[0] = static_cast<uint8_t>(month);
    le::put16(p.b + 1, static_cast<uint16_t>(zones12[month - 1]));
    if (!op::send(h, address, cmd::SetTariffZone, p, cmd::PreWriteEnable)) return 0;
  }
  return 1;
}

IO4710_API int32_t ipcGetTaxZone(io_handle_t h, int32_t address, int16_t* zones12) {
  uint8_t raw[24];
  if (!zones12 || !op::read(h, address, cmd::ReadTariffZones, raw, sizeof raw)) return 0;
  // The 24 bytes are twelve signed little-endian 16-bit values, January first.
  for (int m = 0; m < 12; ++m) zones12[m] = le::s16(raw + 2 * m);
  return 1;
}

IO4710_API int32_t ipcMTSetDayException(io_handle_t h, int32_t address, int32_t count, const uint8_t* days) {
  // A count of 0 sends nothing and returns 1 once the lock is obtained.
  if (count < 0 || (count > 0 && !days)) return 0;
  SequenceHold hold(h);
  if (!hold.held()) return 0;
  for (int32_t i = 0; i < count; ++i) {
    op::Params p;
    // 2 is the exceptional-days kind in kKinds, and each 4-byte day record follows the two
    // parameter bytes.
    p.b[0] = 2;
    p.b[1] = 1;
    std::memcpy(p.b + 2, days + 4 * i, 4);
    if (!op::send(h, address, cmd::WriteArchiveRecord, p, cmd::PreWriteEnable)) return 0;
  }
  return 1;
}

IO4710_API int32_t ipcMTGetDayException(io_handle_t h, int32_t address, int32_t first, int32_t count,
                                        uint8_t* buffer, int32_t size) {
  op::Params p;
  p.b[0] = 2;
  // first and count go as little-endian 16-bit values after the kind byte.
  le::put16(p.b + 1, static_cast<uint16_t>(first));
  le::put16(p.b + 3, static_cast<uint16_t>(count));
  return op::read(h, address, cmd::ReadArchive, buffer, size, p);
}
