/*
 * Drives a device's tariff schedule through library calls. Read checks the identity and reads the
 * four journals into schedule_. ReadLayout learns the journals' layout and sets layoutRead_, which
 * Write requires. Write checks the schedule, builds records and a program over that layout and
 * sends it. Verify then reads back through Read, which replaces schedule_, and compares.
 * SetOneTariff shares Verify, using the one-tariff schedule.
 */
#include "config/tariffengine.h"

#include "config/settarifftexts.h"
#include "tariffschedulecheck.h"
#include "core/messages.h"
#include "core/utf8text.h"

namespace morvell {
namespace {

TEngineOutcome Failure(const char* text) { return TEngineOutcome::Failure(Utf8(text)); }

// A tariff journal that could not be read, in the system's journal box.
TEngineOutcome JournalUnread(int journalCode) {
  TEngineOutcome outcome;
  outcome.Fail().ErrorBox(Utf8(settarifftexts::kErrorCaption), TextJournalReadError(journalCode));
  return outcome;
}

// The four record buffers the library allocated while reading.
void FreeRecords(TTariffProgram& program) {
  for (TTariffEntry& e : program.entries) {
    // Each buffer is freed and its pointer set to null.
    uint8_t* records = e.records;
    xFreeBuffer(records);
    e.records = nullptr;
  }
}

// What the device holds after a write, as read back.
QString HeldText(bool readBack, const TTariffSchedule& held) {
  if (!readBack) return Utf8(settarifftexts::kHeldUnread);
  // No record of any kind means the device holds nothing. Otherwise the four counts fill the text
  // in the order zones, schemes, seasons, days.
  if (held.zones.empty() && held.schemes.empty() && held.seasons.empty() && held.days.empty())
    return Utf8(settarifftexts::kHeldNothing);
  return Utf8(settarifftexts::kHeldRecords)
      .arg(held.zones.size())
      .arg(held.schemes.size())
      .arg(held.seasons.size())
      .arg(held.days.size());
}

constexpr int kMinimumTariffVersion = 10;  // variant 0x17 keeps tariffs from this version

}  // namespace

void TTariffEngine::SetDevice(io_handle_t channel, int address) {
  channel_ = channel;
  address_ = address;
  schedule_ = {};
  layout_ = {};
  layoutRead_ = false;
}

TEngineOutcome TTariffEngine::Read() {
  schedule_ = {};
  TSensorType id{};
  if (ipcGetType(channel_, address_, &id) != 1) return Failure(settarifftexts::kTypeUnread);
  // Only variant 0x17 below version 10 is refused: version 9 stops here, version 10 is read. Every
  // other model is read.
  if (id.model == 0x4710 && id.variant == 0x17 && id.version < kMinimumTariffVersion)
    return Failure(settarifftexts::kOldVariant17);
  TTariffProgram program{};
  int32_t failedKind = 0;
  const bool read = ipcReadTariff(channel_, address_, &program, &failedKind) == 1;
  // The schedule is built even from a failed read. The buffers are freed after the conversion and
  // before either return.
  schedule_ = ScheduleFromProgram(program);
  FreeRecords(program);
  if (!read) return JournalUnread(failedKind);
  return {};
}

TEngineOutcome TTariffEngine::ReadLayout() {
  layoutRead_ = false;
  TSensorType id{};
  if (ipcGetType(channel_, address_, &id) != 1) return Failure(settarifftexts::kTypeUnreadForWrite);
  // Unlike Read, a write needs model 18 or variant 0x17 from version 10.
  if (!Is4710Model18(&id, 0) && !Is4710Model17Ver10(&id, kMinimumTariffVersion))
    return Failure(settarifftexts::kNoTariffs);
  TTariffProgram program{};
  int32_t failedKind = 0;
  const bool read = ipcReadTariff(channel_, address_, &program, &failedKind) == 1;
  layout_ = LayoutOf(program);
  FreeRecords(program);
  // Without the journals' sizes nothing can be written safely.
  if (!read) return JournalUnread(failedKind);
  // Set only after a complete read; SetDevice and any failure leave it false.
  layoutRead_ = true;
  return {};
}

TEngineOutcome TTariffEngine::Check(const TTariffSchedule& schedule) const {
  if (auto fault = CheckTariffSchedule(schedule)) return TEngineOutcome::Failure(QString::fromStdString(*fault));
  if (auto fault = CheckTariffCapacity(schedule, layout_)) return TEngineOutcome::Failure(QString::fromStdString(*fault));
  return {};
}

TEngineOutcome TTariffEngine::Write(const TTariffSchedule& schedule, uint32_t password, const TEngineContext& steps) {
  // Without a layout from a successful ReadLayout, no records can be sized, so the write is
  // refused.
  if (!layoutRead_) return Failure(settarifftexts::kWriteFailed);
  if (TEngineOutcome checked = Check(schedule); !checked.ok) return checked;
  TTariffRecords records = RecordsOf(schedule, layout_);
  const TTariffProgram program = ProgramOver(records, layout_);
  steps.Show(Utf8(settarifftexts::kStageWriting));
  const bool written = ipcWriteTariff(channel_, address_, &program, password) == 1;
  return Verify(written, schedule, Utf8(settarifftexts::kWriteFailed), 0, steps);
}

TEngineOutcome TTariffEngine::SetOneTariff(uint32_t password, const TEngineContext& steps) {
  int32_t failedKind = 0;
  steps.Show(Utf8(settarifftexts::kStageWriting));
  const bool written = ipcSetOneTariff(channel_, address_, &failedKind, password) == 1;
  return Verify(written, OneTariffSchedule(), {}, failedKind, steps);
}

TEngineOutcome TTariffEngine::Verify(bool written, const TTariffSchedule& meant, const QString& failure,
                                     int journalCode, const TEngineContext& steps) {
  steps.Show(Utf8(settarifftexts::kStageReadingBack));
  // Read replaces schedule_, so afterwards it holds the device's content, even if only part of it
  // was read.
  const bool readBack = Read().ok;
  const QString held = HeldText(readBack, schedule_);
  const auto joined = [&held](const QString& first) { return first + QLatin1Char('\n') + held; };
  TEngineOutcome outcome;
  if (!written && failure.isEmpty())
    outcome.Fail().ErrorBox(Utf8(settarifftexts::kErrorCaption), TextJournalWriteError(journalCode, held));
  else if (!written)
    outcome.Fail().Error(joined(failure));
  else if (!readBack || !SameRecords(meant, schedule_))
    outcome.Fail().Error(joined(TextWriteCheckFailed(Utf8(settarifftexts::kCaption))));
  return outcome;
}

}  // namespace morvell
