// The tariff schedule of a transducer through the library: read the four
// tariff journals into a schedule (in written order), learn the journals'
// record sizes and capacities before a write, check a schedule, write it
// with the journal-clearing password, and reset the device to one tariff.
// Plain class run on the worker; it reports through its outcomes.
#pragma once

#include "config/devicesteps.h"
#include "io4710.h"
#include "tariffschedule.h"

#include <QString>

#include <cstdint>

namespace morvell {

enum class TTariffStep {
  None,           // succeeded
  TypeUnread,     // the identity could not be read
  OldVariant17,   // variant 0x17 below version 10 keeps another schedule
  NotSupported,   // the device has no tariff journals
  JournalUnread,  // a tariff journal could not be read (journalCode)
  Refused,        // the schedule failed its check (message)
  WriteFailed,    // the library refused or a step failed (message tells what the device keeps)
  Differs,        // written, but the device reads back something else (message)
  OneTariffFailed // the single tariff was not taken (journalCode, 0 for the count; message
                  // tells what the device keeps)
};

struct TTariffOutcome {
  TTariffStep failed = TTariffStep::None;
  QString message;      // the error to show; for the journal boxes what follows the journal's name
  int journalCode = 0;  // the journal a read or write failed at
  bool ok() const { return failed == TTariffStep::None; }
};

class TTariffEngine {
 public:
  void SetDevice(io_handle_t channel, int address);
  // The stage texts shown while writing and reading back.
  void SetSteps(TEngineContext steps) { steps_ = std::move(steps); }
  int Address() const { return address_; }

  // The identity, the refusal of old variant 0x17 firmware, then the four
  // journals. The schedule holds whatever was read, even after a failure.
  TTariffOutcome Read();
  const TTariffSchedule& Schedule() const { return schedule_; }
  void Clear() { schedule_ = {}; }

  // Before a write: the identity, whether the model keeps tariffs (variant
  // 0x18, or 0x17 from version 10), and the journals' record sizes,
  // capacities and the power period.
  TTariffOutcome ReadLayout();
  const TTariffLayout& Layout() const { return layout_; }

  // The schedule check, then whether it fits the journals of the last
  // ReadLayout.
  TTariffOutcome Check(const TTariffSchedule& schedule) const;

  // Checks, then writes the whole schedule (the library clears the
  // journals with `password` first, and the accumulation journals after),
  // then reads the schedule back, whatever the write's end, and compares
  // it with what was meant. Schedule() then holds what was read back; a
  // failure or a difference says what the device now keeps.
  TTariffOutcome Write(const TTariffSchedule& schedule, uint32_t password);

  // One tariff all year, read back and compared as a write is; succeeds
  // only when the device then reports one tariff and holds that schedule.
  TTariffOutcome SetOneTariff(uint32_t password);

 private:
  // Reads back after a write that `written` or not, and the outcome.
  TTariffOutcome Verify(bool written, const TTariffSchedule& meant, TTariffStep failed, int journalCode,
                        const QString& failure);

  TEngineContext steps_;
  io_handle_t channel_ = -1;
  int address_ = -1;
  TTariffSchedule schedule_;
  TTariffLayout layout_;
  bool layoutRead_ = false;
};

}  // namespace morvell
