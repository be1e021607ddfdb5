// The event journal (0x04) in its three layouts: the I/O module 3743 (13
// bytes, packed time, checksum), variants 0x05 and 0x21 (13 bytes,
// timestamp, checksum) and the other transducers (16 bytes, device time).
#include "formatters.h"
#include "journaltexts.h"
#include "core/littleendian.h"
#include "core/modbustime.h"
#include "plaintext.h"
#include "recordcheck.h"

namespace morvell::formatters {

namespace {

using namespace recordcheck;
using plain::FormatC;
using morvell::LoadLe16;
using morvell::LoadLe32;

// Both 13-byte layouts end in a checksum over their first 12 bytes.
constexpr size_t kModuleSize = 13;
constexpr size_t kTimestampSize = 13;
constexpr size_t kTransducerSize = 16;

// Three event name lists, chosen by variant in ListFor.
enum class TEventList { kA, kAWithout131, kB };

// Module 3743 uses list A without code 131; variant 0x18 and the timestamp variants use all of
// list A; every other variant uses list B.
TEventList ListFor(uint8_t variant) {
  if (variant == kVariantModule3743) return TEventList::kAWithout131;
  if (variant == 0x18 || IsTimestampVariant(variant)) return TEventList::kA;
  return TEventList::kB;
}

std::string EventName(uint8_t code, TEventList list) {
  // List B covers codes 0–13. List A covers 0–16, then 128 up to 131 (130 for the module) from the
  // start of the high table: 130 gives kEventsAHigh[2]. Any other code is unknown.
  if (list == TEventList::kB) return code < 14 ? journaltexts::kEventsB[code] : journaltexts::kUnknownEvent;
  if (code <= 16) return journaltexts::kEventsA[code];
  const int lastHigh = list == TEventList::kA ? 131 : 130;
  if (code >= 128 && code <= lastHigh) return journaltexts::kEventsAHigh[code - 128];
  return journaltexts::kUnknownEvent;
}

std::string FrequencyText(uint16_t raw, const TJournalContext& context) {
  // The raw word is converted by datGetTrueFreq for this device's identity and shown with three
  // decimals.
  return FormatC("%2.3f", datGetTrueFreq(raw, &context.identity));
}

// The value of a 16-byte record of a transducer that is not variant 0x18.
std::string QuantityText(uint8_t code, uint16_t word, const TJournalContext& context) {
  // Codes 4 and 5 read the word as signed power; 6, 7, 9 and 10 are analog currents converted for
  // the variant. Any other code yields only the single space that "%s %s" leaves.
  switch (code) {
    case 1:
      return FormatC("%s %s", FormatC("%1.3f", datGetTrueCurrent(word)).c_str(), "A");
    case 2:
    case 3:
      return FormatC("%s %s", FormatC("%3.1f", datGetTrueVoltage(word)).c_str(), "V");
    case 4:
      return FormatC("%s %s", FormatC("%3.1f", datGetTruePowerActive(static_cast<int16_t>(word))).c_str(), "W");
    case 5:
      return FormatC("%s %s", FormatC("%3.1f", datGetTruePowerReactive(static_cast<int16_t>(word))).c_str(), "WAr");
    case 6:
    case 7:
    case 9:
    case 10:
      return FormatC("%s %s", FormatC("%1.2f", datGetTrueAnalogCurrent(word, context.variant, 0)).c_str(), "mA");
    default:
      return FormatC("%s %s", "", "");
  }
}

TJournalStep ModuleEvent(const TJournalRecord& r, const TJournalContext&, TJournalOutput& out) {
  if (!HasSize(r, kModuleSize, out)) return TJournalStep::kStop;
  const uint8_t* d = r.data;
  const std::string name =
      RecordChecksumOk(d, kModuleSize - 1, out) ? EventName(d[0], TEventList::kAWithout131) : journaltexts::kChecksumError;
  // Packed time starts at byte 1, bytes 8–9 give the bits and bytes 10–11 the little-endian word.
  out.lines.push_back(RecordNumberText(r.index) + name + "; " + plain::ShortDateTime(morvell::UnpackModbusTime(d + 1)) +
                      "   ; " + FormatC("%u", LoadLe16(d + 10)) + ";" + BitString(d[8], 0, 4, d[9], 0, 8));
  return TJournalStep::kGoOn;
}

TJournalStep TimestampEvent(const TJournalRecord& r, const TJournalContext& c, TJournalOutput& out) {
  if (!HasSize(r, kTimestampSize, out)) return TJournalStep::kStop;
  const uint8_t* d = r.data;
  const std::string name =
      RecordChecksumOk(d, kTimestampSize - 1, out) ? EventName(d[0], TEventList::kA) : journaltexts::kChecksumError;
  // Bytes 1–4 are the timestamp and byte 5 the fraction of a second in 1/256 steps, so 128 prints
  // ":500". Bytes 8–9 are the word, 10–11 the frequency and 6–7 the bits.
  out.lines.push_back(RecordNumberText(r.index) + name + "; " + TimestampText(LoadLe32(d + 1), c.summerTimeCorrection) +
                      FormatC(":%d", d[5] * 1000 / 256) + "   ; " + FormatC("%u", LoadLe16(d + 8)) + ";" +
                      FrequencyText(LoadLe16(d + 10), c) + ";" + BitString(d[6], 0, 4, d[7], 0, 8));
  return TJournalStep::kGoOn;
}

TJournalStep TransducerEvent(const TJournalRecord& r, const TJournalContext& c, TJournalOutput& out) {
  if (!HasSize(r, kTransducerSize, out)) return TJournalStep::kStop;
  const uint8_t* d = r.data;
  const bool is18 = c.variant == 0x18;
  const TSystemTime t = DeviceTime(d + 1);
  // Day, month, year and time with milliseconds, from the device time at byte 1.
  std::string time = FormatC("%.2d/%.2d/%d %.2d:%.2d:%.2d:%.3d", t.wDay, t.wMonth, t.wYear, t.wHour, t.wMinute,
                             t.wSecond, t.wMilliseconds);
  // Variant 0x18, and variant 0x17 from version 20, add byte 9 as two hex digits.
  if (is18 || (c.variant == 0x17 && c.version > 19)) time += FormatC(",%.2X", d[9]);
  const uint16_t word = LoadLe16(d + 12);
  // These variants show the raw word; the rest convert it by event code in QuantityText.
  const std::string value = is18 || IsTimestampVariant(c.variant) ? FormatC("%u", word) : QuantityText(d[0], word, c);
  // Variant 0x18 and the other transducers take different bit ranges of bytes 10 and 11.
  const std::string bits = is18 ? BitString(d[10], 0, 8, d[11], 0, 8) : BitString(d[10], 0, 4, d[11], 2, 6);
  out.lines.push_back(RecordNumberText(r.index) + EventName(d[0], ListFor(c.variant)) + "; " + time + "   ; " + value +
                      ";" + FrequencyText(LoadLe16(d + 14), c) + ";" + bits);
  return TJournalStep::kGoOn;
}

}  // namespace

// The data is checked first, then the layout is chosen by variant: module 3743, then the timestamp
// variants, and the 16-byte layout otherwise.
TJournalStep Events(const TJournalRecord& r, const TJournalContext& c, TJournalOutput& out) {
  if (!HasData(r, out)) return TJournalStep::kStop;
  if (c.variant == kVariantModule3743) return ModuleEvent(r, c, out);
  if (IsTimestampVariant(c.variant)) return TimestampEvent(r, c, out);
  return TransducerEvent(r, c, out);
}

}  // namespace morvell::formatters
