// Archive information, reading, writing and clearing.
#include <cstdlib>
#include <cstring>

#include "archive_info.h"
#include "command_codes.h"
#include "decode_le.h"
#include "errors.h"
#include "io4710/archives.h"
#include "operation_request.h"
#include "sequence_hold.h"

using namespace io4710;

namespace {

// The wait before rereading the information after a clear, and between kinds in ipcMClearAll.
constexpr int32_t kClearCheckMs = 100;
// The pause after each record sent by ipcMWrite.
constexpr int32_t kRecordWriteMs = 200;
constexpr int32_t kMaxWriteRecord = 7;  // what fits after kind and mode in 9 parameter bytes
// The kinds xCheckClearMagazine accepts, and the order in which ipcMClearAll clears them; that
// order decides which kind stoppedAt reports.
constexpr int32_t kClearableKinds[] = {1, 4, 9, 10, 11, 12, 13};
constexpr int32_t kKindEvents = 4, kKindFlash = 5, kKindSlices = 1;

// The parameters are byte 0 the kind, bytes 1..2 the first record and bytes 3..4 the count, both
// little-endian; size is the number of answer bytes written to out.
int32_t readRecords(io_handle_t h, int32_t address, int32_t kind, uint16_t first, uint16_t count, void* out,
                    int32_t size) {
  op::Params p;
  p.b[0] = static_cast<uint8_t>(kind);
  le::put16(p.b + 1, first);
  le::put16(p.b + 3, count);
  return op::read(h, address, cmd::ReadArchive, out, size, p);
}

// Reads `count` records (1..`most`) of `recordSize` bytes from record `first`.
int32_t readCounted(io_handle_t h, int32_t address, int32_t kind, int32_t first, int32_t count, int32_t most,
                    int32_t recordSize, uint8_t* buffer) {
  // The caller's buffer must hold count * recordSize bytes, for example up to 512 * 16 = 8192 for
  // the event reads.
  if (count < 1 || count > most) {
    setLastError(ErrBadParameter);
    return 0;
  }
  return readRecords(h, address, kind, static_cast<uint16_t>(first), static_cast<uint16_t>(count), buffer,
                     count * recordSize);
}

// Reads every valid record. On success `*records` (when any) belongs to the caller.
int32_t readArchive(io_handle_t h, int32_t address, int32_t kind, uint8_t** records, TMagazineInfoEx& ext) {
  *records = nullptr;
  // ipcMGetInfo2 fills ext.raw, and every later size check works from those bytes.
  if (!ipcMGetInfo2(h, address, kind, &ext)) {
    ext.readStatus = IO_READ_NOTHING;
    return 0;
  }
  const archive::Info info = archive::parseInfo(ext.raw);
  const uint32_t n = info.validCount();
  const uint32_t s = info.recordSize;
  // A record larger than one response cannot be requested, and planChunks would return no chunks
  // for it.
  if (s > archive::kChunkBytes) {
    ext.readStatus = IO_READ_NOTHING;
    return 0;
  }
  // An empty archive counts as success, but *records stays null, so the caller has nothing to
  // free.
  if (n == 0) {
    ext.readStatus = IO_READ_NOTHING;
    return 1;
  }
  if (s == 0) {  // records without a size: the information cannot be right
    ext.readStatus = IO_READ_NOTHING;
    return 0;
  }
  // bufferRecords is at least validCount, so each chunk written at first * s stays inside. For
  // example, a wrapped archive with capacity 1000 gets room for 1100 records; calloc zeroes the
  // unused tail.
  auto* buffer = static_cast<uint8_t*>(std::calloc(archive::bufferRecords(info), s));
  if (!buffer) {
    ext.readStatus = IO_READ_FAILED;
    return 0;
  }
  // Each chunk lands at its own record offset, so the buffer ends up holding the records in index
  // order.
  for (const archive::Chunk& c : archive::planChunks(n, s)) {
    if (!readRecords(h, address, kind, c.first, c.count, buffer + static_cast<size_t>(c.first) * s,
                     static_cast<int32_t>(c.count * s))) {
      // The partly filled buffer is freed here and *records is still null, so the caller never
      // receives it.
      std::free(buffer);
      ext.readStatus = IO_READ_FAILED;
      return 0;
    }
  }
  ext.readStatus = IO_READ_OK;
  *records = buffer;
  return 1;
}

// Clears and checks: at most `left` records may remain afterwards. A wrap
// bit still set means every slot still holds a record, whatever the count.
// The caller holds the channel from the clear to the check.
int32_t clearAndCheck(int32_t cleared, io_handle_t h, int32_t address, int32_t kind, uint32_t left) {
  // A clear that failed is not checked and returns 0.
  if (!cleared) return 0;
  // The device is given time to apply the clear before its information is read again.
  op::pause(kClearCheckMs);
  uint8_t raw[IO_ARCHIVE_INFO_SIZE];
  if (!ipcMGetInfo(h, address, kind, raw)) return 0;
  // When the wrap bit is still set, validCount is the capacity, so the check fails unless the
  // capacity itself is at most `left`.
  return archive::parseInfo(raw).validCount() <= left ? 1 : 0;
}

}  // namespace

IO4710_API int32_t xCheckClearMagazine(int32_t kind) {
  for (int32_t k : kClearableKinds)
    if (k == kind) return 1;
  return 0;
}

// The caller's info15 must have room for IO_ARCHIVE_INFO_SIZE bytes.
IO4710_API int32_t ipcMGetInfo(io_handle_t h, int32_t address, int32_t kind, uint8_t* info15) {
  op::Params p;
  p.b[0] = static_cast<uint8_t>(kind);
  return op::read(h, address, cmd::ArchiveInfo, info15, IO_ARCHIVE_INFO_SIZE, p);
}

IO4710_API int32_t ipcMGetInfo2(io_handle_t h, int32_t address, int32_t kind, TMagazineInfoEx* extended) {
  if (!extended) return 0;
  // readStatus is the only field that survives the memset.
  const uint32_t status = extended->readStatus;
  std::memset(extended, 0, sizeof *extended);
  extended->readStatus = status;
  if (!ipcMGetInfo(h, address, kind, extended->raw)) return 0;
  const archive::Info info = archive::parseInfo(extended->raw);
  extended->kind = static_cast<uint32_t>(kind);
  TSensorTime device;
  // Bytes 5 onward of the answer hold the device time; they are copied out of the raw bytes before
  // conversion.
  std::memcpy(&device, extended->raw + 5, sizeof device);
  TSystemTime time{};  // the record is packed: convert in an aligned copy
  xSensorTimeSysTime(&device, &time);
  std::memcpy(&extended->time, &time, sizeof time);
  extended->timestamp = SystimeToTimestamp2000(&time);
  extended->recordIndex = 0;
  // archiveSize is the capacity in bytes, not the bytes written, so empty is set only when the
  // capacity or the record size is zero.
  extended->archiveSize = static_cast<uint32_t>(info.recordSize) * info.capacity;
  extended->clearLevel = info.clearLevel;
  extended->empty = extended->archiveSize == 0 ? 1 : 0;
  return 1;
}

IO4710_API int32_t ipcMGetInfoSize(io_handle_t h, int32_t address, int32_t kind, int32_t* count, int32_t* bytes) {
  uint8_t raw[IO_ARCHIVE_INFO_SIZE];
  if (!ipcMGetInfo(h, address, kind, raw)) return 0;
  const archive::Info info = archive::parseInfo(raw);
  // This reports the written count, not validCount, and bytes is that count times the record size.
  if (count) *count = info.written;
  if (bytes) *bytes = static_cast<int32_t>(info.written) * info.recordSize;
  return 1;
}

IO4710_API int32_t ipcMGetClearLevel(io_handle_t h, int32_t address, int32_t kind, int32_t* level) {
  uint8_t raw[IO_ARCHIVE_INFO_SIZE];
  if (!ipcMGetInfo(h, address, kind, raw)) return 0;
  // raw[14] is the same byte parseInfo stores as clearLevel.
  if (level) *level = raw[14];
  return 1;
}

// On success *buffer is calloc'd and must be released with xFreeBuffer. extended receives a copy
// of the status even when the read fails.
IO4710_API int32_t ipcMRead(io_handle_t h, int32_t address, int32_t kind, uint8_t** buffer,
                            TMagazineInfoEx* extended) {
  if (!buffer) {
    setLastError(ErrBadParameter);
    return 0;
  }
  TMagazineInfoEx ext{};
  const int32_t result = readArchive(h, address, kind, buffer, ext);
  if (extended) *extended = ext;
  return result;
}

IO4710_API int32_t ipcMRead05(io_handle_t h, int32_t address, int32_t kind, uint8_t** buffer,
                              TMagazineInfoEx* extended) {
  return ipcMRead(h, address, kind, buffer, extended);
}

// The whole archive is read into memory first, then handed to the callback one record at a time. A
// callback returning 0 marks the read stopped and makes the result 0; the records are freed on
// every path.
IO4710_API int32_t ipcMReadWork(io_handle_t h, int32_t address, int32_t kind, TMagazineCallback callback,
                                TMagazineInfoEx* extended) {
  TMagazineInfoEx ext{};
  uint8_t* records = nullptr;
  int32_t result = readArchive(h, address, kind, &records, ext);
  if (result && records && callback) {
    const archive::Info info = archive::parseInfo(ext.raw);
    const uint32_t n = info.validCount();
    for (uint32_t i = 0; i < n; ++i) {
      ext.recordIndex = static_cast<uint16_t>(i);
      if (callback(records + static_cast<size_t>(i) * info.recordSize, &ext) == 0) {
        ext.readStatus = IO_READ_STOPPED;
        result = 0;
        break;
      }
    }
  }
  std::free(records);
  if (extended) *extended = ext;
  return result;
}

IO4710_API void xFreeBuffer(void* buffer) { std::free(buffer); }

// Streams one chunk at a time through a 250-byte stack buffer instead of allocating the whole
// archive. Cancel is checked before each chunk, the record callback runs for each record, and
// progress follows each chunk; 40 records of 16 bytes report 15/40, 30/40, then 40/40.
IO4710_API int32_t ipcMReadControlled(io_handle_t h, int32_t address, int32_t kind,
                                      const TMagazineReadControl* control, TMagazineInfoEx* extended) {
  const TMagazineReadControl none{};
  const TMagazineReadControl& ctl = control ? *control : none;
  TMagazineInfoEx ext{};
  const int32_t result = [&]() -> int32_t {
    if (!ipcMGetInfo2(h, address, kind, &ext)) {
      ext.readStatus = IO_READ_NOTHING;
      return 0;
    }
    const archive::Info info = archive::parseInfo(ext.raw);
    const uint32_t n = info.validCount();
    const uint32_t s = info.recordSize;
    // These are the same size checks readArchive makes, folded into one test.
    if (s > archive::kChunkBytes || (n > 0 && s == 0)) {  // the information cannot be right
      ext.readStatus = IO_READ_NOTHING;
      return 0;
    }
    if (n == 0) {
      ext.readStatus = IO_READ_NOTHING;
      return 1;
    }
    uint8_t chunk[archive::kChunkBytes];
    uint32_t done = 0;
    for (const archive::Chunk& c : archive::planChunks(n, s)) {
      if (ctl.cancel && __atomic_load_n(ctl.cancel, __ATOMIC_ACQUIRE) != 0) {
        ext.readStatus = IO_READ_STOPPED;
        return 0;
      }
      if (!readRecords(h, address, kind, c.first, c.count, chunk, static_cast<int32_t>(c.count * s))) {
        ext.readStatus = IO_READ_FAILED;
        return 0;
      }
      for (uint32_t i = 0; i < c.count && ctl.record; ++i) {
        ext.recordIndex = static_cast<uint16_t>(c.first + i);
        if (ctl.record(ctl.user, chunk + static_cast<size_t>(i) * s, &ext) == 0) {
          ext.readStatus = IO_READ_STOPPED;
          return 0;
        }
      }
      done += c.count;
      if (ctl.progress) ctl.progress(ctl.user, done, n);
    }
    ext.readStatus = IO_READ_OK;
    return 1;
  }();
  if (extended) *extended = ext;
  return result;
}

// The hold covers the information read and every record write. The record size comes from raw[4].
// Each record goes out as its own command: the kind, a 1, then the record bytes. A count of 0
// returns 1 once the information is read.
IO4710_API int32_t ipcMWrite(io_handle_t h, int32_t address, int32_t kind, const uint8_t* records, int32_t count) {
  SequenceHold hold(h);
  if (!hold.held()) return 0;
  uint8_t raw[IO_ARCHIVE_INFO_SIZE];
  if (!ipcMGetInfo(h, address, kind, raw)) return 0;
  const int32_t size = raw[4];
  // kMaxWriteRecord is the size limit, because a record must fit after the kind and mode bytes.
  if (size == 0 || size > kMaxWriteRecord || count < 0 || (count > 0 && !records)) return 0;
  for (int32_t i = 0; i < count; ++i) {
    op::Params p;
    p.b[0] = static_cast<uint8_t>(kind);
    p.b[1] = 1;
    std::memcpy(p.b + 2, records + static_cast<size_t>(i) * size, size);
    if (!op::send(h, address, cmd::WriteArchiveRecord, p, cmd::PreWriteEnable)) return 0;
    op::pause(kRecordWriteMs);
  }
  return 1;
}

// Events are kind 4: 1 to 512 records of 16 bytes each.
IO4710_API int32_t ipcMGetCrash(io_handle_t h, int32_t address, int32_t first, int32_t count, uint8_t* buffer) {
  return readCounted(h, address, kKindEvents, first, count, 512, 16, buffer);
}

// Kind 5: 1 to 200 records of 10 bytes each.
IO4710_API int32_t ipcMGetAccessFlesh(io_handle_t h, int32_t address, int32_t first, int32_t count, uint8_t* buffer) {
  return readCounted(h, address, kKindFlash, first, count, 200, 10, buffer);
}

// No range check is made here; the caller gives the byte size directly.
IO4710_API int32_t ipcMGetFrames(io_handle_t h, int32_t address, int32_t first, int32_t count, uint8_t* buffer,
                                 int32_t size) {
  return readRecords(h, address, kKindSlices, static_cast<uint16_t>(first), static_cast<uint16_t>(count), buffer,
                     size);
}

// Sends the kind and a little-endian 32-bit value without holding the sequence; ipcMClear wraps
// this with a hold and a check.
IO4710_API int32_t _ipcMClear(io_handle_t h, int32_t address, int32_t kind, uint32_t value) {
  op::Params p;
  p.b[0] = static_cast<uint8_t>(kind);
  le::put32(p.b + 1, value);
  return op::send(h, address, cmd::ClearArchive, p, cmd::PreWriteEnable);
}

// The hold spans the clear, the pause and the check; at most one record may remain afterwards.
IO4710_API int32_t ipcMClear(io_handle_t h, int32_t address, int32_t kind, uint32_t value) {
  SequenceHold hold(h);
  if (!hold.held()) return 0;
  return clearAndCheck(_ipcMClear(h, address, kind, value), h, address, kind, 1);
}

IO4710_API int32_t ipcMClearAll(io_handle_t h, int32_t address, uint32_t value, int32_t* stoppedAt) {
  // stoppedAt stays 0 only when every kind was cleared.
  if (stoppedAt) *stoppedAt = 0;
  SequenceHold hold(h);
  if (!hold.held()) {
    // Nothing was cleared: the first kind is where it stopped (0 would say all were).
    if (stoppedAt) *stoppedAt = kClearableKinds[0];
    return 0;
  }
  bool first = true;
  for (int32_t kind : kClearableKinds) {
    // The pause comes between kinds, not before the first one.
    if (!first) op::pause(kClearCheckMs);
    first = false;
    if (!ipcMClear(h, address, kind, value)) {
      if (stoppedAt) *stoppedAt = kind;
      return 0;
    }
  }
  return 1;
}

// Sends the record-write command with only the kind byte set and the rest of the parameters zero.
IO4710_API int32_t _ipcMTClear(io_handle_t h, int32_t address, int32_t kind) {
  op::Params p;
  p.b[0] = static_cast<uint8_t>(kind);
  return op::send(h, address, cmd::WriteArchiveRecord, p, cmd::PreWriteEnable);
}

// Unlike ipcMClear, this check allows no records to remain.
IO4710_API int32_t ipcMTClear(io_handle_t h, int32_t address, int32_t kind) {
  SequenceHold hold(h);
  if (!hold.held()) return 0;
  return clearAndCheck(_ipcMTClear(h, address, kind), h, address, kind, 0);
}
