/*
 * Implements the checks that every journal formatter runs before decoding a record, plus the small
 * text helpers they share. HasData and HasSize store a problem in the output and return false, so
 * the caller can return kStop; Box sets an error box and returns kStop. ChecksumOk checks a
 * record's trailing byte, and RecordChecksumOk also counts a failure in out.damaged without
 * stopping the journal. The remaining helpers turn bit fields, device times and second counts into
 * text.
 */
#include "recordcheck.h"

#include "journaltexts.h"
#include "plaintext.h"

namespace morvell::recordcheck {

bool HasData(const TJournalRecord& record, TJournalOutput& output) {
  if (record.data) return true;
  // An absent record is reported as an exception-kind problem with no caption, unlike a size
  // mismatch, which becomes a box with the error caption.
  output.problem = TJournalProblem{TJournalProblem::TKind::kException, journaltexts::kNoData, {}};
  return false;
}

TJournalStep Box(TJournalOutput& output, const char* text) {
  output.problem = TJournalProblem{TJournalProblem::TKind::kBox, text, journaltexts::kErrorCaption};
  return TJournalStep::kStop;
}

bool HasSize(const TJournalRecord& record, size_t expected, TJournalOutput& output) {
  if (record.size == expected) return true;
  Box(output, journaltexts::kSizeMismatch);
  return false;
}

// Reads data[length], so the buffer must hold length + 1 bytes; for example, bytes 0x01 and 0x02
// sum to 0x03, so the expected byte is 0xFC.
bool ChecksumOk(const uint8_t* data, size_t length) {
  uint8_t sum = 0;
  for (size_t i = 0; i < length; ++i) sum = static_cast<uint8_t>(sum + data[i]);
  return data[length] == static_cast<uint8_t>(0xFF ^ sum);
}

bool RecordChecksumOk(const uint8_t* data, size_t length, TJournalOutput& out) {
  if (ChecksumOk(data, length)) return true;
  // A failure only increments the count; callers still build a line, with error text in place of
  // the times.
  ++out.damaged;
  return false;
}

namespace {
std::string Bits(uint8_t value, int first, int count) {
  std::string bits;
  // Lowest bit first: value 0x05 with first 0 and count 4 gives "1010".
  for (int bit = first; bit < first + count; ++bit) bits += (value >> bit) & 1 ? '1' : '0';
  return bits;
}
}  // namespace

std::string BitString(uint8_t telecontrol, int telecontrolFirst, int telecontrolBits, uint8_t telesignal,
                      int telesignalFirst, int telesignalBits) {
  return plain::FormatC(journaltexts::kBitStringFormat, Bits(telecontrol, telecontrolFirst, telecontrolBits).c_str(),
                        Bits(telesignal, telesignalFirst, telesignalBits).c_str());
}

TSystemTime DeviceTime(const uint8_t* bytes) {
  TSensorTime device;
  static_assert(sizeof device == 8);
  // The bytes are copied rather than cast, so they need not be aligned for TSensorTime; the
  // static_assert ties the 8-byte read to that type's size.
  __builtin_memcpy(&device, bytes, sizeof device);
  TSystemTime time{};
  xSensorTimeSysTime(&device, &time);
  return time;
}

std::string TimestampText(uint32_t seconds, bool summerTimeCorrection) {
  TSystemTime t{};
  _SecondToTime(seconds, &t, summerTimeCorrection ? 1 : 0);
  // The fields are printed unpadded, so 14:05:03 appears as "14.5.3".
  return plain::FormatC("%d ", t.wDay) + plain::TimestampMonthName(t.wMonth) +
         plain::FormatC(" %d : %d.%d.%d", t.wYear, t.wHour, t.wMinute, t.wSecond);
}

}  // namespace morvell::recordcheck
