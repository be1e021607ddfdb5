// Archive and tariff zone commands of the transducer: 27/28 monthly tariff
// zones, 29 clear, 30 information, 31 records, 42 write a record or clear.
#include "devices/transducer/transducer.h"

namespace morvell::sim::transducer {
namespace {

constexpr uint8_t kWriteMode = 1, kClearMode = 0;
constexpr uint8_t kClearForbidden = 0, kClearByPassword = 1;  // command 29 clear methods
constexpr size_t kRecordOffset = 2;  // command 42: kind, mode, then the record

}  // namespace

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
      if (const auto& method = a->clearMethod()) {
        // Bytes 1-4: the reset password, asked for by method 1.
        if (*method == kClearForbidden || (*method == kClearByPassword && r.u32(1) != password(1)))
          return std::nullopt;
        a->clear(clock_.timeAt(ctx.now), *method);
      } else {
        a->clear(clock_.timeAt(ctx.now), r.u8(1));
      }
      return std::nullopt;
    case cmd::ArchiveInfo:
      return a->info();
    case cmd::ReadArchive:
      return a->read(r.u16(1), r.u16(3));
    case cmd::WriteArchiveRecord:
      if (r.u8(1) == kClearMode) {
        a->clear(clock_.timeAt(ctx.now), 0);
      } else if (r.u8(1) == kWriteMode && a->recordSize() <= kParamCount - kRecordOffset) {
        a->append(r.params.data() + kRecordOffset);
      }
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

}  // namespace morvell::sim::transducer
