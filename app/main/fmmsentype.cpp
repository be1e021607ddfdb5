/*
 * Gives the device-type window's registration an empty body, so calling it registers nothing.
 */
#include "main/fmmsentype.h"

namespace morvell {

void RegisterDeviceTypeWindow(TWindowRegistry&) {}

}  // namespace morvell
