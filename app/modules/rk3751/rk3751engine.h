// The display module's sequences: brightness and blink (its configuration),
// the two lines, clearing, and the clock's texts.
#pragma once

#include "io4710.h"
#include "modules/moduleoutcome.h"

#include <QByteArray>
#include <QString>
#include <QTime>

#include <array>
#include <cstdint>
#include <optional>

namespace morvell {

using TDisplayConfig = std::array<uint8_t, IO_RK3751_CONFIG_SIZE>;

struct TClockLines {
  QString upper;  // "%.2d.%.2d" hour and minute
  QString lower;  // " %.2d" second
};
TClockLines ClockLinesOf(const QTime& time);

class TRk3751Engine {
 public:
  TRk3751Engine(int32_t channel, int address) : channel_(channel), address_(address) {}

  std::optional<TDisplayConfig> ReadConfig() const;
  // Blink on or off, then read back: the module must report the new state.
  // `confirmed` is the state the module now reports (unchanged on failure).
  TEngineOutcome SetBlink(bool on, bool& confirmed) const;
  // Both lines (results not reported); each at most 8 characters.
  void ShowLines(const QString& upper, const QString& lower) const;
  void Clear() const;
  // Byte 0 = the brightness, byte 1 as the module keeps it.
  void SetBrightness(int position, bool blinking) const;

 private:
  int32_t channel_;
  int address_;
};

}  // namespace morvell
