// The RK3742 journal firmware's journal of input changes: its two sizes
// (the records, and those of the emergency reading), the records read one
// by one, and the input mask written, read back and compared. Failures are
// raised errors, shown by the application's error box.
#pragma once

#include "modules/moduleoutcome.h"
#include "modules/rules/rk3742clock.h"

#include <cstdint>
#include <vector>

namespace morvell {

struct TRk3742Journal {
  int count = 0;           // records of the normal reading
  int emergencyCount = 0;  // records of the emergency reading
  std::vector<modules::TRk3742JournalRecord> records;
};

class TRk3742JournalEngine {
 public:
  TRk3742JournalEngine(int32_t channel, int address) : channel_(channel), address_(address) {}

  // The normal or emergency reading into `journal`, which is left alone when
  // the reading fails or is stopped (between two records). An emergency
  // reading of no records gives the sizes, no records and its message.
  TEngineOutcome Read(bool emergency, TRk3742Journal& journal, const TEngineContext& steps) const;
  // The input mask into `mask` (left alone on failure).
  TEngineOutcome ReadMask(uint8_t& mask) const;
  // `mask` written behind the write enable, read back and compared.
  TEngineOutcome WriteMask(uint8_t mask) const;

 private:
  int32_t channel_;
  int address_;
};

}  // namespace morvell
