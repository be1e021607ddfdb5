// The power-on/off journal (0x0E) in its three layouts: the I/O module 3743
// (two packed times, checksum), variants 0x05 and 0x21 (two timestamps,
// checksum) and the other transducers (two device times).
#include "formatters.h"
#include "journaltexts.h"
#include "core/littleendian.h"
#include "core/modbustime.h"
#include "plaintext.h"
#include "recordcheck.h"

namespace morvell::formatters {

TJournalStep PowerOnOff(const TJournalRecord& r, const TJournalContext& c, TJournalOutput& out) {
  using namespace recordcheck;
  if (!HasData(r, out)) return TJournalStep::kStop;
  const uint8_t* d = r.data;
  std::string off, on;
  // The variant chooses the layout before any size is checked, so this one journal accepts 15, 9
  // or 18 bytes depending on the device.
  if (c.variant == kVariantModule3743) {
    constexpr size_t kSize = 15;
    if (!HasSize(r, kSize, out)) return TJournalStep::kStop;
    // The checksum covers bytes 0 to 13 and sits at byte 14; on failure both times are replaced by
    // the error text, but the line is still added and the journal goes on.
    const bool good = RecordChecksumOk(d, kSize - 1, out);
    off = good ? plain::ShortDateTime(morvell::UnpackModbusTime(d)) : journaltexts::kChecksumErrorPower;
    on = good ? plain::ShortDateTime(morvell::UnpackModbusTime(d + 7)) : journaltexts::kChecksumErrorPower;
  } else if (IsTimestampVariant(c.variant)) {
    constexpr size_t kSize = 9;
    if (!HasSize(r, kSize, out)) return TJournalStep::kStop;
    const bool good = RecordChecksumOk(d, kSize - 1, out);
    // Two little-endian 32-bit second counts at bytes 0 and 4, with the checksum at byte 8.
    off = good ? TimestampText(morvell::LoadLe32(d), c.summerTimeCorrection) : journaltexts::kChecksumErrorPower;
    on = good ? TimestampText(morvell::LoadLe32(d + 4), c.summerTimeCorrection) : journaltexts::kChecksumErrorPower;
  } else {
    constexpr size_t kSize = 18;
    if (!HasSize(r, kSize, out)) return TJournalStep::kStop;
    // Two 8-byte device times at bytes 0 and 9; bytes 8 and 17 are not read, and this layout has
    // no checksum.
    off = plain::LongDateTime(DeviceTime(d));
    on = plain::LongDateTime(DeviceTime(d + 9));
  }
  out.lines.push_back(RecordNumberText(r.index) + off + "; " + on);
  return TJournalStep::kGoOn;
}

}  // namespace morvell::formatters
