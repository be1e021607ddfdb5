// The tariff schedule of a transducer through the library: read the four
// tariff journals into a schedule (in written order), learn the journals'
// record sizes and capacities before a write, check a schedule, write it
// with the journal-clearing password, and reset the device to one tariff.
// Plain class run on the worker; it reports through its outcomes (a
// journal that failed in the system's journal box, caption "Ошибка").
#pragma once

#include "core/enginecontext.h"
#include "io4710.h"
#include "tariffschedule.h"

#include <QString>

#include <cstdint>

namespace morvell {

class TTariffEngine {
 public:
  void SetDevice(io_handle_t channel, int address);
  int Address() const { return address_; }

  // The identity, the refusal of old variant 0x17 firmware, then the four
  // journals. The schedule holds whatever was read, even after a failure.
  TEngineOutcome Read();
  const TTariffSchedule& Schedule() const { return schedule_; }
  void Clear() { schedule_ = {}; }

  // Before a write: the identity, whether the model keeps tariffs (variant
  // 0x18, or 0x17 from version 10), and the journals' record sizes,
  // capacities and the power period.
  TEngineOutcome ReadLayout();
  const TTariffLayout& Layout() const { return layout_; }

  // The schedule check, then whether it fits the journals of the last
  // ReadLayout.
  TEngineOutcome Check(const TTariffSchedule& schedule) const;

  // Checks, then writes the whole schedule (the library clears the
  // journals with `password` first, and the accumulation journals after),
  // then reads the schedule back, whatever the write's end, and compares
  // it with what was meant. Schedule() then holds what was read back; a
  // failure or a difference says what the device now keeps. The context
  // shows the stage texts.
  TEngineOutcome Write(const TTariffSchedule& schedule, uint32_t password, const TEngineContext& steps);

  // One tariff all year, read back and compared as a write is; succeeds
  // only when the device then reports one tariff and holds that schedule.
  TEngineOutcome SetOneTariff(uint32_t password, const TEngineContext& steps);

 private:
  // Reads back after a write that `written` or not, and the outcome. Not
  // written: `failure` over what the device keeps, or with `failure` empty
  // the journal box of `journalCode` with it.
  TEngineOutcome Verify(bool written, const TTariffSchedule& meant, const QString& failure, int journalCode,
                        const TEngineContext& steps);

  io_handle_t channel_ = -1;
  int address_ = -1;
  TTariffSchedule schedule_;
  TTariffLayout layout_;
  bool layoutRead_ = false;
};

}  // namespace morvell
