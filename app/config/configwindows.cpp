/*
 * Gathers the registrations of the configuration windows and their commands into one call, each
 * window registering itself in the order listed.
 */
#include "config/configwindows.h"

#include "config/fmmcfgstopcurve.h"
#include "config/fmmprofilesconfig.h"
#include "config/fmmsensorconfig.h"
#include "config/fmmsetserialnum.h"
#include "config/fmmsettariff.h"
#include "config/fmmsettu.h"
#include "config/fmmustavki.h"

namespace morvell {

void RegisterConfigWindows(TWindowRegistry& registry) {
  RegisterSensorConfigWindow(registry);
  RegisterTelecontrolWindows(registry);
  RegisterSerialNumberWindow(registry);
  RegisterTariffWindow(registry);
  RegisterSetpointWindows(registry);
  RegisterProfilesConfigWindow(registry);
  RegisterCurveStopWindow(registry);
}

}  // namespace morvell
