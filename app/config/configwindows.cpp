#include "config/configwindows.h"

#include "config/fmmsensorconfig.h"
#include "config/fmmsetserialnum.h"
#include "config/fmmsettariff.h"
#include "config/fmmsettu.h"

namespace morvell {

void RegisterConfigWindows(TWindowRegistry& registry) {
  RegisterSensorConfigWindow(registry);
  RegisterTelecontrolWindows(registry);
  RegisterSerialNumberWindow(registry);
  RegisterTariffWindow(registry);
}

}  // namespace morvell
