#include "config/tariffengine.h"

#include "config/settarifftexts.h"
#include "tariffschedulecheck.h"
#include "core/messages.h"
#include "core/utf8text.h"

namespace morvell {
namespace {

TTariffOutcome Fail(TTariffStep step, const QString& message, int journalCode = 0) {
  return TTariffOutcome{step, message, journalCode};
}

// The four record buffers the library allocated while reading.
void FreeRecords(TTariffProgram& program) {
  for (TTariffEntry& e : program.entries) {
    uint8_t* records = e.records;
    xFreeBuffer(records);
    e.records = nullptr;
  }
}

// What the device holds after a write, as read back.
QString HeldText(bool readBack, const TTariffSchedule& held) {
  if (!readBack) return Utf8(settarifftexts::kHeldUnread);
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

TTariffOutcome TTariffEngine::Read() {
  schedule_ = {};
  TSensorType id{};
  if (ipcGetType(channel_, address_, &id) != 1) return Fail(TTariffStep::TypeUnread, Utf8(settarifftexts::kTypeUnread));
  if (id.model == 0x4710 && id.variant == 0x17 && id.version < kMinimumTariffVersion)
    return Fail(TTariffStep::OldVariant17, Utf8(settarifftexts::kOldVariant17));
  TTariffProgram program{};
  int32_t failedKind = 0;
  const bool read = ipcReadTariff(channel_, address_, &program, &failedKind) == 1;
  schedule_ = ScheduleFromProgram(program);
  FreeRecords(program);
  if (!read) return Fail(TTariffStep::JournalUnread, {}, failedKind);
  return {};
}

TTariffOutcome TTariffEngine::ReadLayout() {
  layoutRead_ = false;
  TSensorType id{};
  if (ipcGetType(channel_, address_, &id) != 1)
    return Fail(TTariffStep::TypeUnread, Utf8(settarifftexts::kTypeUnreadForWrite));
  if (!Is4710Model18(&id, 0) && !Is4710Model17Ver10(&id, kMinimumTariffVersion))
    return Fail(TTariffStep::NotSupported, Utf8(settarifftexts::kNoTariffs));
  TTariffProgram program{};
  int32_t failedKind = 0;
  const bool read = ipcReadTariff(channel_, address_, &program, &failedKind) == 1;
  layout_ = LayoutOf(program);
  FreeRecords(program);
  // Without the journals' sizes nothing can be written safely.
  if (!read) return Fail(TTariffStep::JournalUnread, {}, failedKind);
  layoutRead_ = true;
  return {};
}

TTariffOutcome TTariffEngine::Check(const TTariffSchedule& schedule) const {
  if (auto fault = CheckTariffSchedule(schedule)) return Fail(TTariffStep::Refused, QString::fromStdString(*fault));
  if (auto fault = CheckTariffCapacity(schedule, layout_))
    return Fail(TTariffStep::Refused, QString::fromStdString(*fault));
  return {};
}

TTariffOutcome TTariffEngine::Write(const TTariffSchedule& schedule, uint32_t password) {
  if (!layoutRead_) return Fail(TTariffStep::WriteFailed, Utf8(settarifftexts::kWriteFailed));
  if (TTariffOutcome checked = Check(schedule); !checked.ok()) return checked;
  TTariffRecords records = RecordsOf(schedule, layout_);
  const TTariffProgram program = ProgramOver(records, layout_);
  steps_.Show(Utf8(settarifftexts::kStageWriting));
  const bool written = ipcWriteTariff(channel_, address_, &program, password) == 1;
  return Verify(written, schedule, TTariffStep::WriteFailed, 0, Utf8(settarifftexts::kWriteFailed));
}

TTariffOutcome TTariffEngine::SetOneTariff(uint32_t password) {
  int32_t failedKind = 0;
  steps_.Show(Utf8(settarifftexts::kStageWriting));
  const bool written = ipcSetOneTariff(channel_, address_, &failedKind, password) == 1;
  return Verify(written, OneTariffSchedule(), TTariffStep::OneTariffFailed, failedKind, {});
}

TTariffOutcome TTariffEngine::Verify(bool written, const TTariffSchedule& meant, TTariffStep failed,
                                     int journalCode, const QString& failure) {
  steps_.Show(Utf8(settarifftexts::kStageReadingBack));
  const bool readBack = Read().ok();
  const QString held = HeldText(readBack, schedule_);
  const auto joined = [&held](const QString& first) { return first.isEmpty() ? held : first + QLatin1Char('\n') + held; };
  if (!written) return Fail(failed, joined(failure), journalCode);
  if (!readBack || !SameRecords(meant, schedule_))
    return Fail(TTariffStep::Differs, joined(TextWriteCheckFailed(Utf8(settarifftexts::kCaption))));
  return {};
}

}  // namespace morvell
