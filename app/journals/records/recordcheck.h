// What every formatter checks and reports, and the small texts they share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "io4710/timeconv.h"
#include "journalrecord.h"

namespace morvell::recordcheck {

// Variant groups.
constexpr uint8_t kVariantModule3743 = 0xCB;
inline bool IsTimestampVariant(uint8_t variant) { return variant == 0x05 || variant == 0x21; }

// False (and the problem set) when the record is absent: "Нет данных".
bool HasData(const TJournalRecord& record, TJournalOutput& output);
// False (and the size box set) when the record is not `expected` bytes.
bool HasSize(const TJournalRecord& record, size_t expected, TJournalOutput& output);
// Sets a box with the error caption; returns kStop.
TJournalStep Box(TJournalOutput& output, const char* text);

// The checksum byte at data[length]: 0xFF XOR the 8-bit sum of data[0..length).
bool ChecksumOk(const uint8_t* data, size_t length);
// ChecksumOk, counting a record that fails in `out.damaged`.
bool RecordChecksumOk(const uint8_t* data, size_t length, TJournalOutput& out);

// "TУ:%s TC:%s" with `telecontrolBits` bits of `telecontrol` from bit
// `telecontrolFirst` and likewise for `telesignal`, lowest bit first.
std::string BitString(uint8_t telecontrol, int telecontrolFirst, int telecontrolBits, uint8_t telesignal,
                      int telesignalFirst, int telesignalBits);

// The 8-byte device time at `bytes` as a system time.
TSystemTime DeviceTime(const uint8_t* bytes);
// A timestamp: "5 Март 2008 : 14.5.3" (numbers unpadded).
std::string TimestampText(uint32_t seconds, bool summerTimeCorrection);

}  // namespace morvell::recordcheck
