/*
 * Turns a journal's information block into the display strings of the info panel. It decodes the
 * little-endian record count and maximum from the raw bytes, and adds the capacity and period
 * texts only for the time-slice journal.
 */
#include "journalinfo.h"

#include "core/littleendian.h"
#include "journalrecord.h"
#include "journalviewtexts.h"
#include "plaintext.h"

namespace morvell {

TJournalInfoTexts JournalInfoTexts(int code, const TMagazineInfoEx& info, uint32_t periodMinutes) {
  using plain::FormatC;
  const unsigned count = LoadLe16(&info.raw[0]);
  const unsigned maxWord = LoadLe16(&info.raw[2]);
  // Bit 15 of the maximum word is a flag, not part of the count: 0x8064 gives "100 full".
  const unsigned maxCount = maxWord & 0x7FFFu;
  TJournalInfoTexts t;
  t.recordCount = std::to_string(count);
  t.recordMax = std::to_string(maxCount) + ((maxWord & 0x8000u) ? " full" : "");
  t.recordSize = std::to_string(info.raw[4]);
  t.size = std::to_string(info.archiveSize);
  // Only the low byte of the code is shown, as two uppercase hexadecimal digits.
  t.code = FormatC("%.2X", static_cast<unsigned>(code) & 0xFFu);
  switch (info.clearLevel) {
    case 0: t.clearMethod = kTextClearForbidden; break;
    case 1: t.clearMethod = kTextClearPassword; break;
    case 2: t.clearMethod = kTextClearFull; break;
    // Any other clear level leaves the text empty.
    default: break;
  }
  const TSystemTime s = info.time;  // a copy: the field is packed
  t.time = FormatC("%.2d/%.2d/%d %.2d:%.2d:%.2d:%.3d", s.wDay, s.wMonth, s.wYear, s.wHour, s.wMinute, s.wSecond,
                   s.wMilliseconds);
  if (code == kJournalSlices) {
    // The product is taken in 64 bits because it can exceed 32. With a period of 30 minutes and a
    // maximum of 100 records it is 3000 minutes, shown as days, hours and minutes: "02,02,00".
    const uint64_t minutes = static_cast<uint64_t>(periodMinutes) * maxCount;
    t.capacityCaption = kTextCapacityCaption;
    t.capacity = FormatC("%.2d,%.2d,%.2d", static_cast<int>(minutes / 1440), static_cast<int>(minutes % 1440 / 60),
                         static_cast<int>(minutes % 60));
    t.periodCaption = kTextPeriodCaption;
    t.period = std::to_string(periodMinutes);
  } else {
    t.capacityCaption = kTextReserve;
    t.periodCaption = kTextReserve;
  }
  return t;
}

}  // namespace morvell
