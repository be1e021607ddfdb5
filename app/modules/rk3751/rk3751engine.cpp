/*
 * Drives the RK3751 display module through the io library. Text lines go out as NUL-terminated
 * UTF-8. A blink change is written and then checked by reading the configuration block back. A
 * brightness write sends a fresh two-byte block. ClockLinesOf formats a time into the two lines
 * shown by the clock.
 */
#include "modules/rk3751/rk3751engine.h"

#include "core/messages.h"
#include "core/utf8text.h"
#include "modules/moduletexts.h"
#include "modules/rk3751/rk3751texts.h"

namespace morvell {
namespace {

void SendLine(int32_t channel, int address, int line, const QString& text) {
  QByteArray utf8 = text.toUtf8();
  // The NUL ends the text handed to the C call through data(); as the test shows, a ten-character
  // line appears as its first eight.
  utf8.append('\0');  // the library cuts a longer text in this buffer
  rkSet3751Text(channel, address, line, utf8.data());
}

}  // namespace

TClockLines ClockLinesOf(const QTime& time) {
  // Zero-padded fields, so 9:05:07 gives "09.05" for the upper line and " 07" for the lower.
  return {QString::asprintf("%.2d.%.2d", time.hour(), time.minute()), QString::asprintf(" %.2d", time.second())};
}

std::optional<TDisplayConfig> TRk3751Engine::ReadConfig() const {
  TDisplayConfig block{};
  if (rkGetConfig3751(channel_, address_, block.data()) != 1) return std::nullopt;
  return block;
}

TEngineOutcome TRk3751Engine::SetBlink(bool on, bool& confirmed) const {
  TEngineOutcome outcome;
  rkDisplayBlink3751(channel_, address_, on ? 1 : 0);
  const auto block = ReadConfig();
  if (!block) return outcome.Fail().Error(TextConfigurationReadFailed(IO_RK3751, address_));
  // Byte 1 is read as the blink flag, where any nonzero value means on. On a mismatch or a failed
  // read, confirmed keeps its old value.
  if (((*block)[1] != 0) != on) return outcome.Fail().Error(Utf8(moduletexts::k3751BlinkFailed));
  confirmed = on;
  return outcome;
}

void TRk3751Engine::ShowLines(const QString& upper, const QString& lower) const {
  SendLine(channel_, address_, 0, upper);
  SendLine(channel_, address_, 1, lower);
}

void TRk3751Engine::Clear() const { rkDisplayClear3751(channel_, address_); }

void TRk3751Engine::SetBrightness(int position, bool blinking) const {
  // Only the low byte of position is kept, so 0x107 writes 7. Bytes past the first two are
  // zero-initialised.
  const TDisplayConfig block{static_cast<uint8_t>(position & 0xFF), static_cast<uint8_t>(blinking ? 1 : 0)};
  rkSetConfig3751(channel_, address_, block.data());
}

}  // namespace morvell
