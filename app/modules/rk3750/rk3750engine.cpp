/*
 * Runs the analog input module's exchanges on one channel and address through the io library
 * calls, where a library result of 1 counts as success and anything else gives a failed outcome,
 * mostly with a message. Mode changes and table writes are checked by reading back what was
 * written. Table reads and writes report each block, then the information block, to a progress
 * callback that may be empty. The table read checks before each block whether to stop; the write
 * never does, and hides its shown step text on every exit. Calibration, status reset and restart
 * give the caller no result.
 */
#include "modules/rk3750/rk3750engine.h"

#include "core/fixedpause.h"
#include "core/utf8text.h"
#include "rk3750texts.h"

namespace morvell {
namespace {

constexpr int kPasswordPre = 0x05;  // write enable and the kind-0 password

// A pause through the program's fixed pauses (tests record it), then
// whether the run may go on.
bool Pause(const TEngineContext& steps, int ms) {
  FixedPause(ms);
  return steps.Pause(0);
}

void Report(const TTableProgress& progress, int block, bool ok) {
  // An empty progress function is skipped, so callers may pass none.
  if (progress) progress(block, ok);
}

}  // namespace

std::optional<TAdcData> TRk3750Engine::ReadData() const {
  TAdcData data{};
  if (rkGet3750Data(channel_, address_, data.data()) != 1) return std::nullopt;
  return data;
}

std::optional<TAdcConfig> TRk3750Engine::ReadConfig() const {
  TAdcConfig block{};
  if (rkGet3750Config(channel_, address_, block.data()) != 1) return std::nullopt;
  return block;
}

TEngineOutcome TRk3750Engine::ChangeMode(const TAdcConfig& block, std::optional<int>& confirmed,
                                         const TEngineContext& steps) const {
  TEngineOutcome outcome;
  // A refused write or a refused pause fails without a message of its own.
  if (rkSet3750Config(channel_, address_, block.data()) != 1) return outcome.Fail();
  if (!Pause(steps, kModePause)) return outcome.Fail();
  const auto kept = ReadConfig();
  if (!kept) return outcome.Fail().Error(Utf8(rk3750::texts::kModeNoAnswer));
  if (*kept != block) return outcome.Fail().Error(Utf8(rk3750::texts::kModeMismatch));
  // `confirmed` is set only here, after the whole block matched, so on any failure the caller's
  // value stays as it was.
  confirmed = block[0];
  return outcome;
}

// The module answers its mode and filter (2 bytes) to command 118; asking
// for those 2 takes a longer answer as well, while asking for more would
// refuse the 2-byte one.
TEngineOutcome TRk3750Engine::ReadFilter(std::optional<int>& value) const {
  TEngineOutcome outcome;
  uint8_t params[9] = {};
  TAdcConfig answer{};
  if (ipcCmdRun(channel_, address_, IO_RKCMD_3750_READ_FILTER, params, answer.data(), IO_RK3750_CONFIG_SIZE, 0, 0) != 1)
    return outcome.Fail().Error(Utf8(rk3750::texts::kFilterReadFailed));
  // On a failed command `value` is left untouched.
  value = answer[1];
  return outcome;
}

void TRk3750Engine::StartCalibration(TCalibration kind, int software, uint32_t password) const {
  if (software < kNewFirmware) {
    rk3750CalibratorRun(channel_, address_, static_cast<int32_t>(kind));
    return;
  }
  // The first parameter byte carries the kind code (1, 2 or 4); the other eight stay zero.
  uint8_t params[9] = {static_cast<uint8_t>(kind)};
  ipcCmdRun(channel_, address_, IO_RKCMD_3750_CALIBRATION_RUN, params, nullptr, 0, kPasswordPre, password);
}

void TRk3750Engine::StopCalibration(int software, uint32_t password) const {
  if (software < kNewFirmware) {
    rk3750CalibratorStop(channel_, address_);
    return;
  }
  uint8_t params[9] = {};
  ipcCmdRun(channel_, address_, IO_RKCMD_3750_CALIBRATION_STOP, params, nullptr, 0, kPasswordPre, password);
}

void TRk3750Engine::ResetStatus() const { rk3750ResetStatus(channel_, address_); }

void TRk3750Engine::Restart(const TEngineContext& steps) const {
  uint8_t params[9] = {};
  ipcCmdRun(channel_, address_, IO_RKCMD_3750_RESTART, params, nullptr, 0, 0, 0);
  // The pause's answer is ignored, so a restart always waits the full restart pause.
  Pause(steps, kRestartPause);
}

TEngineOutcome TRk3750Engine::SetPassword(uint32_t oldPassword, uint32_t newPassword) const {
  TEngineOutcome outcome;
  if (ipcSetPasswordStatus(channel_, address_, oldPassword, newPassword) != 1)
    outcome.Fail().Error(Utf8(rk3750::texts::kPasswordNotSet));
  return outcome;
}

TEngineOutcome TRk3750Engine::ReadTable(std::optional<TTableRead>& read, const TTableProgress& progress,
                                        const TEngineContext& steps) const {
  TEngineOutcome outcome;
  TTableRead table;
  for (int i = 0; i < rk3750::kBlocks; ++i) {
    // A stop asked for after block 10 ends the read before block 11, and `read` stays empty.
    if (!steps.Pause(0)) return outcome.Fail();
    rk3750::TBlock block{};
    const bool ok = rk3750ReadTableBlock(channel_, address_, i, block.data()) == 1;
    Report(progress, i, ok);
    if (!ok) return outcome.Fail().Error(Utf8(rk3750::texts::kTableReadFailed));
    rk3750::PutBlock(table.codes, i, block);
  }
  const bool ok = rk3750ReadTableInfo(channel_, address_, table.info.data()) == 1;
  Report(progress, rk3750::kBlocks, ok);
  if (!ok) return outcome.Fail().Error(Utf8(rk3750::texts::kInfoReadFailed));
  // `read` is assigned only after all 64 blocks and the information block were read, so a partial
  // table never reaches the caller.
  read = table;
  return outcome;
}

TEngineOutcome TRk3750Engine::WriteTable(const rk3750::TCodeTable& codes, const rk3750::TBlock& info, bool close,
                                         const TTableProgress& progress, const TEngineContext& steps) const {
  TEngineOutcome outcome;
  steps.Show(Utf8(rk3750::texts::kWritingTable));
  // Every return after the Show above goes through `end`, so the shown text is hidden on success
  // and on each failure.
  const auto end = [&steps](TEngineOutcome& o) -> TEngineOutcome& {
    steps.Hide();
    return o;
  };
  for (int i = 0; i < rk3750::kBlocks; ++i) {
    const rk3750::TBlock written = rk3750::BlockOf(codes, i);
    rk3750WriteTableBlock(channel_, address_, i, written.data());  // checked by the read-back
    FixedPause(kTablePause);
    rk3750::TBlock read{};
    const bool ok = rk3750ReadTableBlock(channel_, address_, i, read.data()) == 1;
    if (!ok) {
      // For a failure at block 5, progress gets (5, false) and the run ends; later blocks, the
      // information block and the table end are not sent.
      Report(progress, i, false);
      return end(outcome.Fail().Error(Utf8(rk3750::texts::kBlockNotRead)));
    }
    if (read != written) {
      Report(progress, i, false);
      return end(outcome.Fail().Error(Utf8(rk3750::texts::kBlockMismatch)));
    }
    Report(progress, i, true);
  }
  rk3750WriteTableInfo(channel_, address_, info.data());
  FixedPause(kTablePause);
  rk3750::TBlock kept{};
  const bool ok = rk3750ReadTableInfo(channel_, address_, kept.data()) == 1;
  Report(progress, rk3750::kBlocks, ok);
  if (!ok) return end(outcome.Fail().Error(Utf8(rk3750::texts::kInfoNotRead)));
  // Start and step are compared; the module may keep the name its own way.
  if (kept[0] != info[0] || kept[1] != info[1])
    return end(outcome.Fail().Error(Utf8(rk3750::texts::kInfoMismatch)));
  // Reached only when all blocks and the start and step were verified; `close` is sent as 1,
  // otherwise 0. The library's answer here is not checked.
  rk3750WriteTableEnd(channel_, address_, close ? 1 : 0);
  FixedPause(kTablePause);
  return end(outcome);
}

}  // namespace morvell
