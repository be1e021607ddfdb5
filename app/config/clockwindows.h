// Registers the clock windows "TfmSensorTime" and "TfmSynkTime" and the
// commands that open them: "Коррекция часов " and both "Синхронизация
// времени" items.
#pragma once

namespace morvell {

class TWindowRegistry;

void RegisterClockWindows(TWindowRegistry& registry);

}  // namespace morvell
