// Archive and tariff zone commands of the transducer: 27/28 monthly tariff
// zones, 29 clear, 30 information, 31 records, 42 write a record or clear.
#include "devices/transducer/tariff_archives.h"
#include "devices/transducer/transducer.h"

namespace morvell::sim::transducer {
namespace {

constexpr uint8_t kWriteMode = 1, kClearMode = 0;
constexpr size_t kRecordOffset = 2;  // command 42: kind, mode, then the record

}  // namespace

// The corrupt-record fault: the record of the slot asked for comes back
// damaged (every byte inverted, or the fault's bytes repeated).
void Transducer::corruptRecord(Bytes& records, const Request& r, uint8_t recordSize) {
  const uint8_t kind = r.u8(0);
  const uint32_t first = r.u16(1), count = r.u16(3);
  const auto f = faults().take(FaultKind::CorruptRecord, r.command, [&](const FaultPlan& fault) {
    return (!fault.archive || *fault.archive == kind) && fault.record && *fault.record >= first &&
           *fault.record < first + count;
  });
  if (!f) return;
  const size_t at = (*f->record - first) * size_t{recordSize};
  for (size_t i = 0; i < recordSize && at + i < records.size(); ++i)
    records[at + i] = f->garbageGiven ? f->garbage[i % f->garbage.size()] : static_cast<uint8_t>(~records[at + i]);
}

std::optional<Bytes> Transducer::archiveRequest(const Request& r, const DeviceContext& ctx) {
  if (r.command == cmd::SetTariffZone) {
    const uint8_t month = r.u8(0);
    if (month == 0) clock_.roundToMinute(ctx.now);
    if (month >= 1 && month <= 12) archives_.tariffZones()[month - 1u] = static_cast<int16_t>(r.u16(1));
    return std::nullopt;
  }
  if (r.command == cmd::ReadTariffZones) {
    Bytes b;
    for (int16_t z : archives_.tariffZones()) putU16(b, static_cast<uint16_t>(z));
    return b;
  }
  Archive* a = archives_.find(r.u8(0));
  if (!a) return std::nullopt;  // a kind this firmware does not keep
  switch (r.command) {
    case cmd::ClearArchive:
      // Bytes 1-4: the reset password, asked for by the password method.
      if (a->clearTaken(r.u32(1), password(1))) a->clear(clock_.timeAt(ctx.now));
      return std::nullopt;
    case cmd::ArchiveInfo:
      return a->info();
    case cmd::ReadArchive: {
      auto records = IsTariffArchive(r.u8(0)) ? ReadNewestFirst(*a, r.u16(1), r.u16(3)) : a->read(r.u16(1), r.u16(3));
      if (records) corruptRecord(*records, r, a->recordSize());
      return records;
    }
    case cmd::WriteArchiveRecord:
      if (r.u8(1) == kClearMode) {
        a->clear(clock_.timeAt(ctx.now));
      } else if (r.u8(1) == kWriteMode && a->recordSize() <= kParamCount - kRecordOffset) {
        a->append(r.params.data() + kRecordOffset);
      }
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

}  // namespace morvell::sim::transducer
