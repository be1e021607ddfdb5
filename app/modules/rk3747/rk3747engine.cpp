/*
 * Converts the RK3747 configuration block to and from settings (rise little-endian at bytes 0 and
 * 1, fall at 2 and 3, mode at byte 4) and runs the module's commands. Writing the configuration
 * pauses before the write and again before reading it back, and compares the read-back with what
 * was sent.
 */
#include "modules/rk3747/rk3747engine.h"

#include "core/littleendian.h"
#include "core/messages.h"
#include "core/utf8text.h"
#include "modules/moduletexts.h"
#include "modules/rk3747/rk3747texts.h"
#include "modules/rules/analogoutput.h"

namespace morvell {
namespace {

// Pause lengths passed to steps.Pause before the write and before the read-back, in that order.
constexpr int kBeforeWrite = 200, kBeforeReadBack = 100;

}  // namespace

TDacSettings DacSettingsOf(const TDacConfig& b) {
  // For example, settings {300, 400, 2} make the bytes 2C 01 90 01 02, and this reads them back as
  // the same values.
  return {LoadLe16(&b[0]), LoadLe16(&b[2]), b[4]};
}

TDacConfig DacBlockOf(const TDacSettings& s) {
  TDacConfig block{};
  StoreLe16(&block[0], s.rise);
  StoreLe16(&block[2], s.fall);
  block[4] = static_cast<uint8_t>(s.mode);
  return block;
}

std::optional<TDacConfig> TRk3747Engine::ReadConfig() const {
  TDacConfig block{};
  if (rkGetConfig3747(channel_, address_, block.data()) != 1) return std::nullopt;
  return block;
}

std::optional<TDacAnswer> TRk3747Engine::ReadData() const {
  TDacAnswer answer{};
  if (rkGet3747Data(channel_, address_, answer.data()) != 1) return std::nullopt;
  return answer;
}

TEngineOutcome TRk3747Engine::SetOutput(double value, int mode) const {
  TEngineOutcome outcome;
  const auto code = modules::OutputCode(value, mode);
  if (!code) return outcome.Fail();  // the window has signalled the refused input
  rk3747Activate(channel_, address_, *code, 0);
  return outcome;
}

TEngineOutcome TRk3747Engine::WriteConfig(const TDacConfig& block, std::optional<TDacConfig>& kept,
                                          const TEngineContext& steps) const {
  TEngineOutcome outcome;
  steps.Show(Utf8(moduletexts::kWritingConfiguration));
  // A cancelled pause and a failed set both hide the steps and return the write-failure text.
  if (!steps.Pause(kBeforeWrite) || rkSetConfig3747(channel_, address_, block.data()) != 1) {
    steps.Hide();
    return outcome.Fail().Error(TextConfigurationReadFailed(IO_RK3747, address_));
  }
  if (!steps.Pause(kBeforeReadBack)) {
    steps.Hide();
    return outcome.Fail();
  }
  kept = ReadConfig();
  // A failed read-back fails with no text, and a different block fails with the check text; kept
  // holds the module's answer either way.
  if (!kept) outcome.Fail();
  else if (*kept != block) outcome.Fail().Error(TextWriteCheckFailed(Utf8(moduletexts::k3747CheckText)));
  steps.Hide();
  return outcome;
}

}  // namespace morvell
