// The device information window: the whole identity of a transducer or an
// I/O module and its two program checksums.
#pragma once

namespace morvell {

class TWindowRegistry;

// Registers "TfmDeviceType" and the command "Тип устройства".
void RegisterDeviceTypeWindow(TWindowRegistry& registry);

}  // namespace morvell
