// What the measurement pages show for one read: every label's text, every
// lamp's picture, which pages, panels and lamps are visible and the setpoint
// boxes, by the device's model rules. A pure function of the read result
// (and the clock the fixed-data page shows); the pages only apply it.
#pragma once

#include <QHash>
#include <QString>

#include <array>
#include <optional>

#include "live/readingthread.h"

namespace morvell {

// Lamp pictures (indices of the shared picture list).
inline constexpr int kLampInfoOn = 8;
inline constexpr int kLampOff = 7;
inline constexpr int kLampErrorOn = 6;
inline constexpr int kLampStateOn = 5;

inline constexpr const char* kPhaseLetters[3] = {"A", "B", "C"};

struct TPageSetpoint {
  QString text;
  bool enabled = true;
  bool checked = false;
};

struct TPageView {
  QHash<QString, QString> texts;       // label name → text
  QHash<QString, int> lamps;           // lamp name → kLamp...
  QHash<QString, bool> lampVisible;    // lamps shown or hidden by the model
  QHash<QString, bool> pageVisible;    // page name → shown
  bool panel18 = false;                // the eight-channel panel (else the older one)
  std::optional<bool> panel18High;     // its upper four channels, when it is shown
  std::array<TPageSetpoint, 16> setpoints{};

  void Set(const QString& name, const QString& text) { texts.insert(name, text); }
  void SetLamp(const QString& name, int picture) { lamps.insert(name, picture); }
  void SetPageVisible(const char* name, bool visible) { pageVisible.insert(QLatin1String(name), visible); }
};

// The clock the fixed-data page shows beside the fixing time.
struct TPageClock {
  bool summerTimeCorrection = true;  // the fixing time with summer time ("AllowWinterSummerTimestampCorection")
  TSystemTime now{};
};

TPageView MeasurementPageView(const TReadResult& result, const TPageClock& clock);

// Apparent power and power factor of the network page from converted phase values.
struct TPageNetwork {
  double p, q, s, factor;
};
TPageNetwork PageNetwork(const TReadResult& result);

}  // namespace morvell
