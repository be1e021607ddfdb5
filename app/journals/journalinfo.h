// The texts of the archive viewer's information panel for one journal's
// information block.
#pragma once

#include <cstdint>
#include <string>

#include "io4710/archives.h"

namespace morvell {

struct TJournalInfoTexts {
  std::string recordCount;  // RecordCount
  std::string recordMax;    // RecordMax: bits 0-14, " full" when bit 15 is set
  std::string recordSize;   // RecordSize
  std::string size;         // MSize: bytes
  std::string code;         // MCode: two hexadecimal digits
  std::string clearMethod;  // MClear
  std::string time;         // LabelTime
  std::string capacityCaption, capacity;  // FramesTimeLabel and its value
  std::string periodCaption, period;      // TimePeriodLabel and its value
};

// `periodMinutes` is the time-slice period (journal 0x01 only).
TJournalInfoTexts JournalInfoTexts(int code, const TMagazineInfoEx& info, uint32_t periodMinutes);

}  // namespace morvell
