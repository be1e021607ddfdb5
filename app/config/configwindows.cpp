#include "config/configwindows.h"

#include "config/fmmcfgstopcurve.h"
#include "config/fmmprofilesconfig.h"
#include "config/fmmsensorconfig.h"
#include "config/fmmsetserialnum.h"
#include "config/fmmsettu.h"

namespace morvell {

void RegisterConfigWindows(TWindowRegistry& registry) {
  RegisterSensorConfigWindow(registry);
  RegisterTelecontrolWindows(registry);
  RegisterSerialNumberWindow(registry);
  RegisterProfilesConfigWindow(registry);
  RegisterCurveStopWindow(registry);
}

}  // namespace morvell
