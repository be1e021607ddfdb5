// The protocol file of telecontrol and telesignal states: one line for each
// change seen by the reading cycle.
#pragma once

#include <QFile>
#include <QString>

#include "io4710.h"

#include <cstdint>

namespace morvell {

// The PC's local time as a system time record.
TSystemTime LocalTimeNow();

class TTutcLog {
 public:
  explicit TTutcLog(QString path);
  // Takes the outputs (bits 0..3) and inputs (bits 0..5) of a read; writes
  // a line when either differs from the last read's. True when a line was written.
  bool Update(uint8_t telecontrol, uint8_t telesignal);
  // The line for a pair of states at the current local time.
  static QString Line(uint8_t telecontrol, uint8_t telesignal);

 private:
  QFile file_;
  uint8_t telecontrol_ = 0;
  uint8_t telesignal_ = 0;
};

}  // namespace morvell
